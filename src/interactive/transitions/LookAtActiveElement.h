#pragma once
// Turns the element's viewpoint toward the element (and, with useFov, zooms
// to targetFov): the usual before transition of an arrow or a hotspot. It
// needs an element, so it cannot be an after transition.
#include "src/interactive/transitions/TimeBasedTransition.h"

namespace tavrel::transitions {

class LookAtActiveElement : public TimeBasedTransition {
 public:
  bool useFov = false;
  float targetFov = 60;

  // Throws std::invalid_argument "Element cannot be null." without an element.
  void Init() override;
  void Process() override;

 private:
  REFLECTED(LookAtActiveElement);

  engine::Ref<Pano> _pano;
  float targetPan = 0, targetTilt = 0;
  float originalPan = 0, originalTilt = 0, originalFov = 0;
};

}  // namespace tavrel::transitions
