#pragma once
// Moves a transform from its position (or fromPosition) to toPosition, which
// may be a delta from the start; in local or world space.
#include "engine/core/Math.h"
#include "src/interactive/AnimatedAction.h"

namespace tavrel::actions {

class SetTransformPosition : public AnimatedAction<SetTransformPosition, engine::Vector3> {
 public:
  engine::Ref<engine::Transform> target;
  bool fromIsOriginal = true;
  engine::Vector3 fromPosition{0, 0, 0};
  bool toIsDelta = false;
  engine::Vector3 toPosition{0, 0, 0};
  bool useLocalSpace = true;

 protected:
  void SetAnimatedValue(float f) override;
  void SetFixedValue() override;
  void StoreInitialValue() override;

 private:
  REFLECTED(SetTransformPosition);

  engine::Vector3 end() const { return toIsDelta ? toPosition + initialValue : toPosition; }
  void Place(const engine::Vector3& position);
};

}  // namespace tavrel::actions
