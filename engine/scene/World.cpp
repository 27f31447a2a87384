/*
 * Owns the root objects and runs the whole scene: Step advances one frame, calling frame hooks and
 * component hooks in a fixed order. Components that are enabled on active objects sit in a live
 * list, entered through GoLive and left through GoDormant, which blanks a slot so that running
 * loops keep their indices; CompactLive closes the gaps later in the frame. Hooks may create, move
 * or destroy objects at nearly any point, so the loops go by index and test Ref handles again
 * after each call. Destroy only queues an object, while DestroyImmediate takes it apart on the
 * spot.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {
World* currentWorld = nullptr;

// Gives the log a text such as Mover.Update on "Crate".
std::string HookContext(const Component& component, const char* hook) {
  return component.TypeName() + "." + hook + " on \"" + component.gameObject().name() + "\"";
}
}  // namespace

// Worlds nest: a new one becomes current and remembers its predecessor, which the destructor puts
// back.
World::World() : _previousCurrent(currentWorld) { currentWorld = this; }

// Roots go from last to first, and the list is read anew each time because an OnDestroy hook may
// change it. The current World is switched last, after the objects and their hooks are done.
World::~World() {
  while (!_roots.empty()) DestroyGameObject(*_roots.back());
  _owned.clear();
  while (!_states.empty()) _states.pop_back();
  currentWorld = _previousCurrent;
}

World& World::Current() {
  if (!currentWorld) throw std::logic_error("No World exists");
  return *currentWorld;
}

bool World::HasCurrent() { return currentWorld != nullptr; }

GameObject& World::CreateGameObject(std::string name, Transform* parent, bool active) {
  TreeChange change(*this);
  auto created = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& object = *created;
  // Set before the object joins the tree, so that the check below sees the requested state and an
  // object created inactive gets no Awake.
  object._activeSelf = active;
  if (parent) {
    object._parent = &parent->gameObject();
    parent->gameObject()._children.push_back(std::move(created));
  } else {
    _roots.push_back(std::move(created));
  }
  if (object.activeInHierarchy()) Activate(object);
  return object;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  auto slash = nameOrPath.find('/');
  // In "Canvas/Panel/Ok" the first name must be a root, and Transform::Find resolves "Panel/Ok"
  // below it. The object found must itself be active in the hierarchy, otherwise the next root of
  // that name is tried.
  if (slash != std::string_view::npos) {
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& root : _roots)
      if (root->name() == rootName && root->activeInHierarchy())
        if (Transform* found = root->transform().Find(nameOrPath.substr(slash + 1));
            found && found->gameObject().activeInHierarchy())
          return &found->gameObject();
    return nullptr;
  }
  // A plain name is searched depth first, each object before its children. An inactive object
  // hides its whole subtree.
  std::function<GameObject*(const GameObject&)> search = [&](const GameObject& object) -> GameObject* {
    if (object.destroyed() || !object.activeSelf()) return nullptr;
    if (object.name() == nameOrPath) return const_cast<GameObject*>(&object);
    for (const auto& child : object.children())
      if (GameObject* found = search(*child)) return found;
    return nullptr;
  };
  for (const auto& root : _roots)
    if (GameObject* found = search(*root)) return found;
  return nullptr;
}

void World::Guarded(std::string_view context, const std::function<void()>& call) const {
  try {
    call();
  } catch (const std::exception& error) {
    LogException(error, context);
  } catch (...) {
    LogException(std::runtime_error("unknown exception"), context);
  }
}

// Does the work of Guarded for component hooks, but builds the context text only after a throw, so
// a normal call costs no string.
void World::CallHook(Component& component, const char* hook, void (Component::*method)()) {
  try {
    (component.*method)();
  } catch (const std::exception& error) {
    LogException(error, HookContext(component, hook));
  } catch (...) {
    LogException(std::runtime_error("unknown exception"), HookContext(component, hook));
  }
}

// Objects becoming active in the hierarchy: parents before children, and on
// each object its components in order, each created (once) then enabled.
void World::Activate(GameObject& object) {
  TreeChange change(*this);
  Ref<GameObject> alive(object);
  // Awake and OnEnable may add components and so reallocate the vector, which an index survives. A
  // component added this way is already awake and live through Attach; Awaken and GoLive then
  // return early for it.
  for (std::size_t i = 0; alive && i < object._components.size(); ++i) {
    Ref<Component> component(object._components[i].get());
    if (!component || !object.activeInHierarchy()) continue;
    Awaken(*component);
    // Tested again, since Awake may have destroyed or disabled the component, or deactivated the
    // object.
    if (component && component->enabled() && object.activeInHierarchy()) GoLive(*component);
  }
  for (std::size_t i = 0; alive && i < object._children.size(); ++i) {
    GameObject& child = *object._children[i];
    if (child.activeSelf() && object.activeInHierarchy()) Activate(child);
  }
}

void World::Deactivate(GameObject& object) {
  TreeChange change(*this);
  Ref<GameObject> alive(object);
  for (std::size_t i = 0; alive && i < object._components.size(); ++i)
    if (Component* component = object._components[i].get(); component->_live) GoDormant(*component);
  // Children switched off by their own flag were not active before, so their subtrees have nothing
  // to shut down.
  for (std::size_t i = 0; alive && i < object._children.size(); ++i)
    if (object._children[i]->activeSelf()) Deactivate(*object._children[i]);
}

void World::Awaken(Component& component) {
  if (component._awoken) return;
  // Set before the call, so Awake runs once even if it throws or leads back here.
  component._awoken = true;
  CallHook(component, "Awake", &Component::Awake);
}

void World::GoLive(Component& component) {
  if (component._live || component.destroyed()) return;
  // Flag and slot are complete before OnEnable runs, so a component that disables itself there
  // goes through GoDormant correctly.
  component._live = true;
  component._updateSlot = _live.size();
  _live.push_back(&component);
  // Queued each time it goes live unstarted. Disabling and re-enabling before the first frame may
  // queue it twice; RunPendingStarts skips the second entry.
  if (!component._started) _pendingStart.emplace_back(&component);
  CallHook(component, "OnEnable", &Component::OnEnable);
}

void World::GoDormant(Component& component) {
  if (!component._live) return;
  component._live = false;
  // The slot is blanked, not erased: erasing would shift the later components while RunEach may be
  // looping over them, and would make their stored slots wrong.
  _live[component._updateSlot] = nullptr;
  _liveHasGaps = true;
  CallHook(component, "OnDisable", &Component::OnDisable);
}

// Takes effect at DestroyPending, after LateUpdate, so the object still takes part in the rest of
// the frame's updates.
void World::Destroy(Object& object) { _pendingDestroy.emplace_back(&object); }

void World::DestroyImmediate(Object& object) {
  if (object.destroyed()) return;
  if (auto* gameObject = dynamic_cast<GameObject*>(&object)) return DestroyGameObject(*gameObject);
  if (auto* component = dynamic_cast<Component*>(&object)) return DestroyComponent(*component);
  auto owned = std::find_if(_owned.begin(), _owned.end(), [&](const auto& o) { return o.get() == &object; });
  if (owned != _owned.end()) {
    _owned.erase(owned);
  } else {
    // An object the World does not own is only marked; its memory stays with its holder.
    object.MarkDestroyed();
  }
}

void World::NotifyDestroy(GameObject& object) {
  for (std::size_t i = 0; i < object._components.size(); ++i) {
    Component& component = *object._components[i];
    // A component that never had Awake gets no OnDestroy either.
    if (component._awoken && !component.destroyed()) CallHook(component, "OnDestroy", &Component::OnDestroy);
  }
  for (std::size_t i = 0; i < object._children.size(); ++i) NotifyDestroy(*object._children[i]);
}

// OnDisable runs over the whole subtree first, then OnDestroy, both while the objects still hang
// in the tree and can reach each other. Only then is the object taken from its siblings, and the
// subtree is freed when doomed leaves scope.
void World::DestroyGameObject(GameObject& object) {
  TreeChange change(*this);
  Ref<GameObject> alive(object);
  if (object.activeInHierarchy()) Deactivate(object);
  // An OnDisable hook may already have destroyed this object, in which case nothing is left to do.
  if (!alive) return;
  NotifyDestroy(object);
  if (!alive) return;
  auto& siblings = SiblingsOf(object);
  auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == &object; });
  if (at == siblings.end()) return;
  std::unique_ptr<GameObject> doomed = std::move(*at);
  siblings.erase(at);
  // Any component of the tree still counted as live loses its slot first.
  std::function<void(GameObject&)> forget = [&](GameObject& o) {
    for (auto& component : o._components)
      if (component->_live) {
        component->_live = false;
        _live[component->_updateSlot] = nullptr;
        _liveHasGaps = true;
      }
    for (auto& child : o._children) forget(*child);
  };
  forget(*doomed);
}

void World::DestroyComponent(Component& component) {
  TreeChange change(*this);
  GameObject& owner = component.gameObject();
  if (&component == &owner.transform()) {
    throw std::invalid_argument("Destroying the transform would leave \"" + owner.name() + "\" without one; destroy the object instead");
  }
  Ref<Component> alive(component);
  GoDormant(component);
  if (alive && component._awoken) CallHook(component, "OnDestroy", &Component::OnDestroy);
  if (!alive) return;
  auto& components = owner._components;
  // Looked up only now, because the hooks above may have changed the list.
  auto at = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &component; });
  if (at != components.end()) components.erase(at);
}

void World::RunPendingStarts() {
  // Takes the whole batch, so a component going live during a Start call lands in the emptied list
  // and gets its own Start in the next Step.
  auto pending = std::move(_pendingStart);
  _pendingStart.clear();
  for (auto& component : pending) {
    // A component disabled before its turn is dropped here; it is queued again when it next goes
    // live.
    if (!component || !component->_live || component->_started) continue;
    component->_started = true;
    CallHook(*component, "Start", &Component::Start);
  }
}

void World::RunEach(const char* hook, void (Component::*method)()) {
  // The count is fixed beforehand: components that go live during this pass are appended behind it
  // and wait. The list may grow and reallocate meanwhile, hence the access by index.
  const std::size_t count = _live.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* component = _live[i]; component && component->_started) CallHook(*component, hook, method);
}

void World::CompactLive() {
  if (!_liveHasGaps) return;
  std::erase(_live, nullptr);
  // Slots must match the new positions: [A, null, C] becomes [A, C], and C's slot goes from 2 to
  // 1.
  for (std::size_t i = 0; i < _live.size(); ++i) _live[i]->_updateSlot = i;
  _liveHasGaps = false;
}

World::HookId World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  _frameHooks.push_back({_nextHookId, phase, std::move(hook)});
  return _nextHookId++;
}

void World::RemoveFrameHook(HookId id) {
  std::erase_if(_frameHooks, [&](const FrameHook& hook) { return hook.id == id; });
}

void World::RunFrameHooks(FramePhase phase) {
  // Copied, since a hook may add or remove hooks; into a kept buffer, so that
  // a frame allocates nothing.
  _runningHooks = _frameHooks;
  for (const auto& hook : _runningHooks)
    if (hook.phase == phase) Guarded("frame hook", hook.call);
}

void World::DestroyPending() {
  while (!_pendingDestroy.empty()) {
    // OnDestroy may queue further objects; the outer loop takes them in the same frame, batch by
    // batch. Each object is guarded separately, so a refusal, as for a transform, does not hold up
    // the others.
    auto pending = std::move(_pendingDestroy);
    _pendingDestroy.clear();
    for (auto& object : pending)
      if (object) Guarded("Destroy", [&] { DestroyImmediate(*object); });
  }
}

void World::Step(float deltaTime) {
  _deltaTime = deltaTime;
  _time += deltaTime;
  ++_frameCount;
  RunFrameHooks(FramePhase::Input);
  RunFrameHooks(FramePhase::Async);
  // Starts come before Update, and RunEach skips what has not started. A component enabled during
  // Update therefore gets neither Update nor LateUpdate until the next Step has started it.
  RunPendingStarts();
  RunEach("Update", &Component::Update);
  RunFrameHooks(FramePhase::Tweens);
  RunEach("LateUpdate", &Component::LateUpdate);
  // Destruction precedes compaction so that the slots it blanks are closed in the same frame, and
  // the layout and render hooks no longer meet the destroyed objects.
  DestroyPending();
  CompactLive();
  RunFrameHooks(FramePhase::Layout);
  _rendering = true;
  RunFrameHooks(FramePhase::Render);
  _rendering = false;
}

std::size_t World::WalkKeyHash::operator()(const WalkKey& key) const {
  // Flipping the lowest bit separates the walks with and without inactive objects for the same
  // start and type.
  return std::hash<const void*>()(key.from) ^ (key.type.hash_code() * 31) ^ static_cast<std::size_t>(key.includeInactive);
}

std::vector<void*>* World::KeptWalk(const WalkKey& key) const {
  auto& found = TreeState<Walks>().found;
  auto kept = found.find(key);
  return kept == found.end() ? nullptr : &kept->second;
}

std::vector<void*>& World::KeepWalk(const WalkKey& key, std::vector<void*> found) const {
  return TreeState<Walks>().found[key] = std::move(found);
}

void World::Reparent(GameObject& object, GameObject* newParent) {
  TreeChange change(*this);
  bool wasActive = object.activeInHierarchy();
  // Has to be found before _parent changes, because SiblingsOf reads that field.
  auto& from = SiblingsOf(object);
  auto at = std::find_if(from.begin(), from.end(), [&](const auto& s) { return s.get() == &object; });
  std::unique_ptr<GameObject> moving = std::move(*at);
  from.erase(at);
  object._parent = newParent;
  (newParent ? newParent->_children : _roots).push_back(std::move(moving));
  bool isActive = object.activeInHierarchy();
  // Moving between two active parents, or two inactive ones, calls no hooks; only a change of the
  // effective state does.
  if (!wasActive && isActive) Activate(object);
  if (wasActive && !isActive) Deactivate(object);
}

std::vector<std::unique_ptr<GameObject>>& World::SiblingsOf(const GameObject& object) {
  return object._parent ? object._parent->_children : _roots;
}

void World::MoveSibling(GameObject& object, int index) {
  TreeChange change(*this);
  auto& siblings = SiblingsOf(object);
  auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == &object; });
  std::unique_ptr<GameObject> moving = std::move(*at);
  siblings.erase(at);
  // The index counts positions after removal. Moving A in [A, B, C, D] to 2 leaves [B, C, D] and
  // gives [B, C, A, D]; an index of 9 is cut to 3, the end.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, std::move(moving));
}

}  // namespace engine
