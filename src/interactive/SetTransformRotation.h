#pragma once
// Turns a transform from its rotation (or fromRotation) to toRotation (Euler
// degrees), which may be a delta from the start; in local or world space.
#include "engine/core/Math.h"
#include "src/interactive/AnimatedAction.h"

namespace tavrel::actions {

class SetTransformRotation : public AnimatedAction<SetTransformRotation, engine::Vector3> {
 public:
  engine::Ref<engine::Transform> target;
  bool fromIsOriginal = true;
  engine::Vector3 fromRotation{0, 0, 0};
  bool toIsDelta = false;
  engine::Vector3 toRotation{0, 0, 0};
  bool useLocalSpace = true;

 protected:
  void SetAnimatedValue(float f) override;
  void SetFixedValue() override;
  void StoreInitialValue() override;

 private:
  REFLECTED(SetTransformRotation);

  engine::Quaternion end() const {
    return engine::Quaternion::Euler(toIsDelta ? toRotation + initialValue : toRotation);
  }
  void Turn(const engine::Quaternion& rotation);
};

}  // namespace tavrel::actions
