#pragma once
// Zooms the scene's first viewpoint from one field of view to another; each
// end may be the value the view has when the transition is prepared. Without
// a viewpoint it finishes at once. (Tour files: "transitions.SetFov".)
#include "src/interactive/transitions/TimeBasedTransition.h"

namespace tavrel::transitions {

class SetFov : public TimeBasedTransition {
 public:
  float fromFov = 60;
  bool fromIsOriginal = false;
  float toFov = 60;
  bool toIsOriginal = false;

  void Init() override;
  void Process() override;

 private:
  REFLECTED(SetFov);

  engine::Ref<Pano> _pano;
};

}  // namespace tavrel::transitions
