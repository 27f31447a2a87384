#pragma once
// Moves a transform from its position (or fromPosition) to toPosition, which
// may be a delta from the start; in local or world space.
#include "src/interactive/TransformAnimatedAction.h"

namespace tavrel::actions {

class SetTransformPosition : public TransformAnimatedAction<SetTransformPosition> {
 public:
  engine::Vector3 fromPosition{0, 0, 0};
  engine::Vector3 toPosition{0, 0, 0};

 protected:
  engine::Vector3 Current(const engine::Transform& transform) const override;
  const engine::Vector3& from() const override { return fromPosition; }
  const engine::Vector3& to() const override { return toPosition; }
  void SetAnimatedValue(float f) override;
  void SetFixedValue() override;

 private:
  REFLECTED(SetTransformPosition);

  void Place(const engine::Vector3& position);
};

}  // namespace tavrel::actions
