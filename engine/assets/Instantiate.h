#pragma once
// Copies of object trees, as a game engine clones templates: the copy gets
// the original's objects, components and registered fields. References
// inside the tree point into the copy; references to anything else (assets,
// media, other scene objects) stay. Run-time listeners are not copied.
#include <type_traits>

#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class Transform;

// The copy is built inactive and then takes the original's active flag, so
// the lifecycle runs once the copy is complete. Parent null: a scene root.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

// Copies the component's object and returns the copy's matching component.
Component& InstantiateComponent(const Component& original, Transform* parent = nullptr);

template <class T>
  requires std::is_base_of_v<Component, T>
T& Instantiate(const T& original, Transform* parent = nullptr) {
  return dynamic_cast<T&>(InstantiateComponent(original, parent));
}

}  // namespace engine
