#pragma once
// Copies the pan and then the tilt of one viewpoint to another (not the field
// of view); nothing while either is none.
#include "src/interactive/TransitionAction.h"

namespace tavrel::actions {

class CopyPanTilt : public TransitionAction {
 public:
  engine::Ref<Pano> source;
  engine::Ref<Pano> target;

  void InvokeAction(elements::InteractiveElement* element) override;

 private:
  REFLECTED(CopyPanTilt);
};

}  // namespace tavrel::actions
