#pragma once
// Zooms a viewpoint (pano, else the element's) to fov. (Tour files:
// "actions.SetFov".)
#include "src/interactive/AnimatedAction.h"

namespace tavrel::actions {

class SetFov : public AnimatedAction<SetFov, float> {
 public:
  engine::Ref<Pano> pano;
  float fov = 0;

 protected:
  void SetAnimatedValue(float f) override;
  void SetFixedValue() override;
  void StoreInitialValue() override;

 private:
  REFLECTED(SetFov);

  engine::Ref<Pano> _target;
};

}  // namespace tavrel::actions
