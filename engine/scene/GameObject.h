#pragma once
// A scene object: a name, a layer, an active flag, a transform, components and
// children. It owns its components and its children.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;
class World;

class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return *_world; }
  Transform& transform() const;

  int layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }
  // A word that marks the object for look-ups ("MainCamera"); "Untagged" by default.
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // Adds a component. A Transform type replaces the object's transform and
  // keeps its placement (as a UI rectangle replaces a plain transform).
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  // Adds a component made elsewhere (by the scene loader, from its class name).
  Component& AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
  GameObject* parent() const { return _parent; }

 private:
  friend class Transform;
  friend class World;

  Component& Attach(std::unique_ptr<Component> component);
  // GetComponentsInChildren's walk, kept by the World until the tree changes;
  // `collect` adds one object's components of the type asked for.
  using Collector = void (*)(const GameObject& object, std::vector<void*>& found);
  const std::vector<void*>& ComponentsBelow(std::type_index type, bool includeInactive, Collector collect) const;
  void CollectBelow(bool includeInactive, Collector collect, std::vector<void*>& found) const;
  void ReplaceTransform(std::unique_ptr<Transform> replacement);

  World* _world;
  GameObject* _parent = nullptr;
  int _layer = 0;
  std::string _tag = "Untagged";
  bool _activeSelf = true;
  std::vector<std::unique_ptr<Component>> _components;  // [0] is the transform
  std::vector<std::unique_ptr<GameObject>> _children;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto created = std::make_unique<T>(std::forward<Args>(args)...);
  T& component = *created;
  if constexpr (std::is_base_of_v<Transform, T>) {
    ReplaceTransform(std::move(created));
  } else {
    Attach(std::move(created));
  }
  return component;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : _components)
    if (auto* found = dynamic_cast<T*>(component.get()); found && !component->destroyed()) return found;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : _components)
    if (auto* match = dynamic_cast<T*>(component.get()); match && !component->destroyed()) found.push_back(match);
  return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* own = GetComponent<T>()) return own;
  for (const auto& child : _children)
    if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  const std::vector<void*>& kept =
      ComponentsBelow(std::type_index(typeid(T)), includeInactive, [](const GameObject& object, std::vector<void*>& found) {
        for (T* component : object.GetComponents<T>()) found.push_back(component);
      });
  std::vector<T*> found;
  found.reserve(kept.size());
  for (void* component : kept) found.push_back(static_cast<T*>(component));
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* object = this; object; object = object->_parent)
    if (auto* found = object->GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return _gameObject->GetComponentInParent<T>();
}

// For Component::BeforeAdded: an object holds one U at most, so adding
// another refuses with std::logic_error.
template <class U>
void RefuseSecond(const GameObject& object, const Component& adding) {
  if (object.GetComponent<U>())
    throw std::logic_error("Can't add " + adding.TypeName() + " to \"" + object.name() + "\": it already has a " +
                           ShortTypeName(typeid(U)));
}

}  // namespace engine
