/*
 * Builds scene objects and keeps their component lists and active state in step with the World,
 * which runs the actual lifecycle hooks. Components enter through Attach, while transforms go
 * through ReplaceTransform, because slot 0 must hold exactly the transform in use. Activation is
 * always judged over the whole parent chain, so a change of one flag reaches the World only when
 * the effective state flips. Searches for components below an object are collected once and then
 * served from the World's kept walks.
 */
#include "engine/scene/GameObject.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"

// Made by the scene loader, never by name; responses call SetActive.
REFLECT_CLASS(engine::GameObject).method("SetActive", &engine::GameObject::SetActive);

namespace engine {

// The transform is placed directly in slot 0, without Attach, so no hook runs during construction.
// World::CreateGameObject activates the object once it hangs in the tree.
GameObject::GameObject(World& world, std::string name) : Object(std::move(name)), _world(&world) {
  auto transform = std::make_unique<Transform>();
  transform->_gameObject = this;
  _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Children and components go first, so their liveness flags drop with ours.
  _children.clear();
  _components.clear();
}

Transform& GameObject::transform() const { return static_cast<Transform&>(*_components.front()); }

bool GameObject::activeInHierarchy() const {
  for (const GameObject* object = this; object; object = object->_parent)
    if (!object->_activeSelf) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  // The effective state is taken before and after the flag changes. Under an inactive parent,
  // SetActive(true) gives false both times, so just the flag is stored and no hook runs until the
  // parent becomes active.
  bool wasActive = activeInHierarchy();
  _activeSelf = active;
  bool isActive = activeInHierarchy();
  if (!wasActive && isActive) _world->Activate(*this);
  if (wasActive && !isActive) _world->Deactivate(*this);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (auto* transform = dynamic_cast<Transform*>(component.get())) {
    ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(component.release())));
    return *transform;
  }
  return Attach(std::move(component));
}

// Each void* was made from a T* for the type in the key, so the caller may cast it back to that
// same T. The returned reference points into the World's store; GetComponentsInChildren copies
// from it at once.
const std::vector<void*>& GameObject::ComponentsBelow(std::type_index type, bool includeInactive, Collector collect) const {
  const World::WalkKey key{this, type, includeInactive};
  if (const std::vector<void*>* kept = _world->KeptWalk(key)) return *kept;
  std::vector<void*> found;
  CollectBelow(includeInactive, collect, found);
  return _world->KeepWalk(key, std::move(found));
}

void GameObject::CollectBelow(bool includeInactive, Collector collect, std::vector<void*>& found) const {
  if (!includeInactive && !activeInHierarchy()) return;
  collect(*this, found);
  for (const auto& child : _children) child->CollectBelow(includeInactive, collect, found);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  World::TreeChange change(*_world);
  // Runs before anything is stored: if it throws, the unique_ptr frees the component and it never
  // joins the list. The component has no _gameObject yet, hence the parameter.
  component->BeforeAdded(*this);
  component->_gameObject = this;
  Component& attached = *component;
  _components.push_back(std::move(component));
  // On an inactive object both steps wait for World::Activate.
  if (activeInHierarchy()) {
    _world->Awaken(attached);
    if (attached.enabled()) _world->GoLive(attached);
  }
  return attached;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
  World::TreeChange change(*_world);
  replacement->_gameObject = this;
  // The placement must be read while the old transform is still installed, since the assignment to
  // slot 0 below deletes it. Pointers to the old transform end there.
  replacement->CopyPlacementFrom(transform());
  // The old transform leaves the World's live list before it goes, and the
  // new one takes its place in the lifecycle.
  _world->GoDormant(transform());
  Transform& installed = *replacement;
  _components.front() = std::move(replacement);
  installed.OnPlacementChanged();  // a UI rectangle derives its layout from the kept placement
  if (activeInHierarchy()) {
    _world->Awaken(installed);
    if (installed.enabled()) _world->GoLive(installed);
  }
}

}  // namespace engine
