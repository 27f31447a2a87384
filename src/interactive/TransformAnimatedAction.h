#pragma once
// What moving and turning a transform share: the target, where the move
// starts (the target's value when fromIsOriginal, else the action's own
// "from"), whether the end is a delta from that start, and the space.
#include "engine/core/Math.h"
#include "src/interactive/AnimatedAction.h"

namespace tavrel::actions {

template <class T>
class TransformAnimatedAction : public AnimatedAction<T, engine::Vector3> {
 public:
  engine::Ref<engine::Transform> target;
  bool fromIsOriginal = true;
  bool toIsDelta = false;
  bool useLocalSpace = true;

 protected:
  // The target's value now, the action's own start and end.
  virtual engine::Vector3 Current(const engine::Transform& transform) const = 0;
  virtual const engine::Vector3& from() const = 0;
  virtual const engine::Vector3& to() const = 0;

  engine::Vector3 end() const { return toIsDelta ? to() + this->initialValue : to(); }
  void StoreInitialValue() override {
    if (target) this->initialValue = fromIsOriginal ? Current(*target) : from();
  }
};

}  // namespace tavrel::actions
