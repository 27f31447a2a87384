#pragma once
// Turns the hotspot (its extra rotation) to rotation, Euler degrees.
#include "engine/core/Math.h"
#include "src/interactive/HotSpotAnimatedAction.h"

namespace tavrel::actions {

class SetHotSpotRotation : public HotSpotAnimatedAction<SetHotSpotRotation, engine::Quaternion> {
 public:
  engine::Vector3 rotation{1, 1, 1};

 protected:
  void SetAnimatedValue(float f) override;
  void SetFixedValue() override;
  void StoreInitialValue() override;

 private:
  REFLECTED(SetHotSpotRotation);
};

}  // namespace tavrel::actions
