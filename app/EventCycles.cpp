/*
 * Builds a directed graph of events from the scenes' listeners, then searches it depth first for
 * circles. An edge runs from the event a listener waits for to an event its response raises,
 * directly or by setting a variable. The graph is complete before the search starts, and the
 * search only holds a reference to it.
 */
#include "app/EventCycles.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/scenario/SceneReferences.h"
#include "engine/scene/GameObject.h"
#include "src/data/Event.h"
#include "src/data/EventListener.h"

namespace promenade {

namespace {

// An event's raise runs this listener, whose response raises `raises`.
struct Edge {
  const Event* raises;
  std::string file;
  std::string listener;  // the listener's object path
};

struct Wiring {
  // Keyed by the event listened to. A map of pointers iterates in address order, which can differ
  // between runs, so the search starts from `listened` instead.
  std::map<const Event*, std::vector<Edge>> edges;
  std::vector<const Event*> listened;  // in the order the scenes list their listeners, for a stable report
};

// What one stored call raises: an event's Raise, a variable's SetValue.
const Event* RaisedBy(const engine::PersistentCall& call) {
  // Null means the call adds no edge: no data asset as target, no method, another method, or a
  // null change event.
  auto* asset = dynamic_cast<const DataObject*>(call.target.get());
  if (!asset || !call.method) return nullptr;
  if (auto* event = dynamic_cast<const Event*>(asset)) return call.method->name() == "Raise" ? event : nullptr;
  return call.method->name() == "SetValue" ? asset->changeEvent() : nullptr;
}

void AddListeners(const engine::GameObject& object, const std::string& file, Wiring& wiring) {
  for (const auto& component : object.components()) {
    auto* listener = dynamic_cast<const EventListener*>(component.get());
    if (!listener || !listener->listenedEvent) continue;
    for (const engine::PersistentCall& call : listener->response.persistentCalls().calls())
      if (const Event* raised = RaisedBy(call)) {
        const Event* listened = listener->listenedEvent.get();
        // Must come before the next line, whose operator[] creates the entry; after it the count
        // would never be zero and `listened` would stay empty.
        if (!wiring.edges.count(listened)) wiring.listened.push_back(listened);
        wiring.edges[listened].push_back({raised, file, engine::PathOf(object)});
      }
  }
  for (const auto& child : object.children()) AddListeners(*child, file, wiring);
}

class CycleSearch {
 public:
  explicit CycleSearch(const Wiring& wiring) : _wiring(wiring) {}

  engine::Problems Run() {
    for (const Event* event : _wiring.listened) Visit(event);
    return std::move(_problems);
  }

 private:
  // Depth first; an edge back to an event on the path closes a circle.
  void Visit(const Event* event) {
    // An event whose edges have all been followed is not entered again, so each edge is followed
    // at most once.
    if (_done.count(event)) return;
    _path.push_back(event);
    if (auto found = _wiring.edges.find(event); found != _wiring.edges.end()) {
      for (const Edge& edge : found->second) {
        auto onPath = std::find(_path.begin(), _path.end(), edge.raises);
        if (onPath != _path.end()) {
          Report(onPath, edge);
        } else {
          Visit(edge.raises);
        }
      }
    }
    _path.pop_back();
    _done.insert(event);
  }

  // With the path A, B, C and an edge from C back to B, `from` points at B and the text reads "B
  // -> C -> B"; A only led there and is left out. An event that raises itself gives "A -> A".
  void Report(std::vector<const Event*>::const_iterator from, const Edge& closing) {
    std::string cycle;
    for (auto at = from; at != _path.end(); ++at) cycle += (*at)->name() + " -> ";
    cycle += closing.raises->name();
    _problems.push_back({closing.file, 0, "",
                         "the events " + cycle + " raise each other in a cycle (closed by the listener on \"" +
                             closing.listener + "\")"});
  }

  const Wiring& _wiring;
  std::vector<const Event*> _path;
  std::set<const Event*> _done;
  engine::Problems _problems;
};

}  // namespace

engine::Problems FindEventCycles(const std::vector<SceneRoots>& scenes) {
  Wiring wiring;
  for (const SceneRoots& scene : scenes)
    for (const engine::GameObject* root : scene.roots) AddListeners(*root, scene.file, wiring);
  return CycleSearch(wiring).Run();
}

}  // namespace promenade
