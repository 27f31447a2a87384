#pragma once
// Turns a viewpoint (pano, else the element's) to pan and tilt; the pan goes
// the short way round. (Tour files: "actions.SetPanTilt".)
#include "src/interactive/AnimatedAction.h"

namespace tavrel::actions {

class SetPanTilt : public AnimatedAction<SetPanTilt, float> {
 public:
  engine::Ref<Pano> pano;
  float pan = 0;
  float tilt = 0;

 protected:
  void SetAnimatedValue(float f) override;
  void SetFixedValue() override;
  void StoreInitialValue() override;

 private:
  REFLECTED(SetPanTilt);

  engine::Ref<Pano> _target;
  float _startTilt = 0;
};

}  // namespace tavrel::actions
