#pragma once
// One running app: its scene objects, frame clock, wall clock, frame hooks of
// the engine modules and the app-wide state that the behaviour calls static.
// A new World starts all of that afresh, so tests never leak into each other.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// Where engine modules plug into World::Step, in frame order.
enum class FramePhase {
  Input,   // deliver input
  Async,   // finish web requests and decodes
  Tweens,  // after every Update, before LateUpdate
  Layout,  // after end-of-frame destruction, nothing else between it and render
  Render,
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The most recently created World that still exists; app-wide ("static")
  // operations of the behaviour reach their state through it.
  static World& Current();
  static bool HasCurrent();

  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr, bool active = true);
  // Active objects only, by name or by a slash-separated path from a root.
  GameObject* Find(std::string_view nameOrPath) const;
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  // Destroy takes effect at the end of the frame, DestroyImmediate at once.
  // Both take scene objects, components and objects the World owns.
  void Destroy(Object& object);
  void DestroyImmediate(Object& object);

  // Keeps an object made at run time (a mesh, a texture, a created asset)
  // until it is destroyed or the World ends.
  template <class T>
  T& Own(std::unique_ptr<T> object) {
    T& owned = *object;
    _owned.push_back(std::move(object));
    return owned;
  }

  // One frame: input, async completions, pending Starts, Update, tweens,
  // LateUpdate, end-of-frame destruction, layout, render.
  void Step(float deltaTime);
  // Whether a Step is running its render hooks (a frame drawn from outside
  // a Step, a screenshot say, is not).
  bool rendering() const { return _rendering; }

  float deltaTime() const { return _deltaTime; }
  float time() const { return _time; }
  std::int64_t frameCount() const { return _frameCount; }
  // Whether the app is running, as opposed to being edited by a tool.
  bool isPlaying() const { return _isPlaying; }
  void SetPlaying(bool playing) { _isPlaying = playing; }

  const WallClock& clock() const { return *_clock; }
  void SetClock(std::shared_ptr<WallClock> clock) { _clock = std::move(clock); }

  using HookId = std::uint64_t;
  HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
  void RemoveFrameHook(HookId id);

  // The app-wide state of type T, made on first use, either as T(World&) or T().
  template <class T>
  T& State();
  // App-wide state of type T that lasts until the tree's objects, components,
  // order or activity next change: what was found in the tree. Made (as T())
  // on first use after each change.
  template <class T>
  T& TreeState() const;

  // Runs a call into component or callback code; an exception is reported
  // with the context and does not stop the caller.
  void Guarded(std::string_view context, const std::function<void()>& call) const;

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  void Activate(GameObject& object);
  void Deactivate(GameObject& object);
  void Awaken(Component& component);
  void GoLive(Component& component);
  void GoDormant(Component& component);
  void CallHook(Component& component, const char* hook, void (Component::*method)());
  void DestroyGameObject(GameObject& object);
  void DestroyComponent(Component& component);
  void NotifyDestroy(GameObject& object);
  void RunPendingStarts();
  void RunEach(const char* hook, void (Component::*method)());
  void CompactLive();
  void RunFrameHooks(FramePhase phase);
  void DestroyPending();

  void Reparent(GameObject& object, GameObject* newParent);
  std::vector<std::unique_ptr<GameObject>>& SiblingsOf(const GameObject& object);
  void MoveSibling(GameObject& object, int index);

  template <class T>
  static void Collect(const GameObject& object, bool includeInactive, std::vector<T*>& found, bool firstOnly);

  // Marks the tree changed when a change begins and again when it ends, so
  // nothing found from inside it (a hook that looks around while its object
  // goes) outlives it.
  class TreeChange {
   public:
    explicit TreeChange(World& world) : _world(world) { ++_world._treeVersion; }
    ~TreeChange() { ++_world._treeVersion; }
    TreeChange(const TreeChange&) = delete;
    TreeChange& operator=(const TreeChange&) = delete;

   private:
    World& _world;
  };

  // The answers of walks over the tree (FindObjectsOfType from every root,
  // GetComponentsInChildren from one object), kept per start, type and
  // inactive flag until the tree next changes: the UI, the map and the input
  // ask for them every frame, and a walk costs a cast per component.
  struct WalkKey {
    const GameObject* from;  // null: every root
    std::type_index type;
    bool includeInactive;
    bool operator==(const WalkKey&) const = default;
  };
  struct WalkKeyHash {
    std::size_t operator()(const WalkKey& key) const;
  };
  struct Walks {
    std::unordered_map<WalkKey, std::vector<void*>, WalkKeyHash> found;
  };
  // The kept answer, or null.
  std::vector<void*>* KeptWalk(const WalkKey& key) const;
  std::vector<void*>& KeepWalk(const WalkKey& key, std::vector<void*> found) const;

  using States = std::vector<std::pair<std::type_index, std::shared_ptr<void>>>;
  template <class T, class Make>
  static T& FindOrMake(States& states, Make make);

  std::vector<std::unique_ptr<GameObject>> _roots;
  std::vector<Component*> _live;  // components between OnEnable and OnDisable, in enable order
  bool _liveHasGaps = false;
  std::vector<Ref<Component>> _pendingStart;
  std::vector<Ref<Object>> _pendingDestroy;
  std::vector<std::unique_ptr<Object>> _owned;

  struct FrameHook {
    HookId id;
    FramePhase phase;
    std::function<void()> call;
  };
  std::vector<FrameHook> _frameHooks;
  std::vector<FrameHook> _runningHooks;
  HookId _nextHookId = 1;

  States _states;  // destroyed in reverse order
  mutable States _treeStates;  // of the tree as it was at _treeStatesVersion
  std::uint64_t _treeVersion = 1;
  mutable std::uint64_t _treeStatesVersion = 0;

  bool _rendering = false;
  float _deltaTime = 0;
  float _time = 0;
  std::int64_t _frameCount = 0;
  bool _isPlaying = true;
  std::shared_ptr<WallClock> _clock = std::make_shared<WallClock>();
  World* _previousCurrent = nullptr;
};

template <class T, class Make>
T& World::FindOrMake(States& states, Make make) {
  for (auto& [type, state] : states)
    if (type == std::type_index(typeid(T))) return *static_cast<T*>(state.get());
  std::shared_ptr<T> created = make();
  states.emplace_back(std::type_index(typeid(T)), created);
  return *created;
}

template <class T>
T& World::State() {
  return FindOrMake<T>(_states, [this] {
    if constexpr (std::is_constructible_v<T, World&>) {
      return std::make_shared<T>(*this);
    } else {
      (void)this;  // captured for the other branch
      return std::make_shared<T>();
    }
  });
}

template <class T>
T& World::TreeState() const {
  if (_treeStatesVersion != _treeVersion) {
    _treeStates.clear();
    _treeStatesVersion = _treeVersion;
  }
  return FindOrMake<T>(_treeStates, [] { return std::make_shared<T>(); });
}

template <class T>
void World::Collect(const GameObject& object, bool includeInactive, std::vector<T*>& found, bool firstOnly) {
  if (object.destroyed() || (!includeInactive && !object.activeInHierarchy())) return;
  for (T* component : object.GetComponents<T>()) {
    found.push_back(component);
    if (firstOnly) return;
  }
  for (const auto& child : object.children()) {
    Collect(*child, includeInactive, found, firstOnly);
    if (firstOnly && !found.empty()) return;
  }
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  if (const std::vector<void*>* kept = KeptWalk({nullptr, std::type_index(typeid(T)), includeInactive}))
    return kept->empty() ? nullptr : static_cast<T*>(kept->front());
  std::vector<T*> found;
  for (const auto& root : _roots) {
    Collect(*root, includeInactive, found, true);
    if (!found.empty()) return found.front();
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  const WalkKey key{nullptr, std::type_index(typeid(T)), includeInactive};
  std::vector<T*> found;
  if (const std::vector<void*>* kept = KeptWalk(key)) {
    found.reserve(kept->size());
    for (void* object : *kept) found.push_back(static_cast<T*>(object));
    return found;
  }
  for (const auto& root : _roots) Collect(*root, includeInactive, found, false);
  KeepWalk(key, std::vector<void*>(found.begin(), found.end()));
  return found;
}

}  // namespace engine
