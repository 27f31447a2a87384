#pragma once
// Replaces the element's panorama by a copy of a template: the element's
// viewpoint object is destroyed at once and the copy takes its place, looking
// where the old view looked unless keepOrientation is off.
#include "src/interactive/TransitionAction.h"

namespace tavrel::actions {

class LoadAnotherPanorama : public TransitionAction {
 public:
  engine::Ref<engine::GameObject> prefab;
  bool keepOrientation = true;

  // Throws std::invalid_argument "Prefab can not be null" without a template.
  void Invoke(elements::InteractiveElement* element) override;
  void InvokeAction(elements::InteractiveElement* element) override;

 private:
  REFLECTED(LoadAnotherPanorama);

  float pan = 0, tilt = 0, fov = 60;
};

}  // namespace tavrel::actions
