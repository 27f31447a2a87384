#pragma once
// Destroys the element's panorama (its viewpoint's object) at the end of the frame.
#include "src/interactive/TransitionAction.h"

namespace tavrel::actions {

class DestroyCurrentPanorama : public TransitionAction {
 public:
  void InvokeAction(elements::InteractiveElement* element) override;
};

}  // namespace tavrel::actions
