#include "src/data/Event.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "src/data/EventListener.h"

namespace promenade {

namespace {

// Events whose listeners raise each other would recurse until the stack
// overflows: raises nest at most this deep. Past it, the cycle is reported
// once and every raise is refused until the outermost one returns, so the
// frame (and the walk) goes on.
constexpr std::size_t kMaxNestedRaises = 32;

// The events being raised, the outermost first. Main thread only.
std::vector<const Event*> raising;
bool refusingNestedRaises = false;

class RaiseScope {
 public:
  explicit RaiseScope(const Event& event) { raising.push_back(&event); }
  ~RaiseScope() {
    raising.pop_back();
    if (raising.empty()) refusingNestedRaises = false;
  }
  RaiseScope(const RaiseScope&) = delete;
  RaiseScope& operator=(const RaiseScope&) = delete;
};

// "a -> b -> a": from the event's latest raise on the stack to this one.
std::string CycleEndingWith(const Event& event) {
  auto from = std::find(raising.rbegin(), raising.rend(), &event);
  auto start = from == raising.rend() ? raising.begin() : std::prev(from.base());
  std::string cycle;
  for (auto at = start; at != raising.end(); ++at) cycle += (*at)->name() + " -> ";
  return cycle + event.name();
}

void RefuseNestedRaises(const Event& event) {
  if (refusingNestedRaises) return;
  refusingNestedRaises = true;
  engine::LogError("Events raise each other in a cycle: " + CycleEndingWith(event) + "; stopped after " +
                   std::to_string(kMaxNestedRaises) + " nested raises");
}

void RunResponse(EventListener& listener) {
  try {
    listener.OnEventRaised();
  } catch (const std::exception& error) {
    engine::LogException(error, "EventListener.OnEventRaised on \"" + listener.gameObject().name() + "\"");
  }
}

}  // namespace

void Event::Raise() {
  if (refusingNestedRaises || raising.size() >= kMaxNestedRaises) return RefuseNestedRaises(*this);
  RaiseScope scope(*this);
  if (debug) engine::Log("Event " + name() + " raised");
  // A response may remove any number of entries; the index is brought back
  // inside the list before each read, so the walk never reads past its end.
  for (std::ptrdiff_t index = static_cast<std::ptrdiff_t>(_listeners.size()) - 1; index >= 0; --index) {
    index = std::min(index, static_cast<std::ptrdiff_t>(_listeners.size()) - 1);
    if (index < 0) break;
    if (EventListener* listener = _listeners[static_cast<std::size_t>(index)].get()) RunResponse(*listener);
  }
}

void Event::Register(EventListener& listener) { _listeners.emplace_back(listener); }

void Event::Unregister(EventListener& listener) {
  auto oldest = std::find(_listeners.begin(), _listeners.end(), &listener);
  if (oldest != _listeners.end()) _listeners.erase(oldest);
}

}  // namespace promenade

using promenade::Event;
REFLECT_CLASS(Event, promenade::DataObject).field("debug", &Event::debug).method("Raise", &Event::Raise);
