#pragma once
// Base of every scene component. The World calls the lifecycle hooks in this
// order: Awake (first time the object is active in the hierarchy), OnEnable,
// Start (before the component's first frame), Update, LateUpdate, OnDisable,
// OnDestroy. Each call is guarded: an exception is reported and the frame goes on.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
 public:
  Component() = default;

  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  // Runs as the component is added to object, before it joins: it may add
  // the components it needs first, or throw to refuse the object (nothing is
  // added then). Every way of adding a component passes here.
  virtual void BeforeAdded(GameObject& /*object*/) {}

 private:
  friend class GameObject;
  friend class World;

  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _live = false;            // between OnEnable and OnDisable
  std::size_t _updateSlot = 0;   // index in the World's list of live components
};

}  // namespace engine

// GameObject.h completes the templates above.
#include "engine/scene/GameObject.h"
