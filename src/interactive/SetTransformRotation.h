#pragma once
// Turns a transform from its rotation (or fromRotation) to toRotation (Euler
// degrees), which may be a delta from the start; in local or world space.
#include "src/interactive/TransformAnimatedAction.h"

namespace tavrel::actions {

class SetTransformRotation : public TransformAnimatedAction<SetTransformRotation> {
 public:
  engine::Vector3 fromRotation{0, 0, 0};
  engine::Vector3 toRotation{0, 0, 0};

 protected:
  engine::Vector3 Current(const engine::Transform& transform) const override;
  const engine::Vector3& from() const override { return fromRotation; }
  const engine::Vector3& to() const override { return toRotation; }
  void SetAnimatedValue(float f) override;
  void SetFixedValue() override;

 private:
  REFLECTED(SetTransformRotation);

  void Turn(const engine::Quaternion& rotation);
};

}  // namespace tavrel::actions
