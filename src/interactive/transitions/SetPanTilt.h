#pragma once
// Turns the scene's first viewpoint from one pan and tilt to another; each
// end may be the value the view has when the transition is prepared. The pan
// goes the short way round. Without a viewpoint it finishes at once.
// (Tour files: "transitions.SetPanTilt".)
#include "src/interactive/transitions/TimeBasedTransition.h"

namespace tavrel::transitions {

class SetPanTilt : public TimeBasedTransition {
 public:
  float fromPan = 0;
  bool fromPanIsOriginal = false;
  float toPan = 0;
  bool toPanIsOriginal = false;
  float fromTilt = 0;
  bool fromTiltIsOriginal = false;
  float toTilt = 0;
  bool toTiltIsOriginal = false;

  void Init() override;
  void Process() override;

 private:
  REFLECTED(SetPanTilt);

  engine::Ref<Pano> _pano;
};

}  // namespace tavrel::transitions
