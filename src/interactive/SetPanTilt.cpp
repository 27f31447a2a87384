/*
 * Captures the viewpoint with its pan and tilt, then moves both together with the same f. Without
 * a viewpoint the setters do nothing.
 */
#include "src/interactive/SetPanTilt.h"

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace tavrel::actions {

void SetPanTilt::StoreInitialValue() {
  _target = pano ? pano.get() : element ? element->pano() : nullptr;
  if (!_target) return;
  initialValue = _target->pan();
  // The inherited initialValue holds a single float, used for the pan, so the starting tilt needs
  // its own field.
  _startTilt = _target->tilt();
}

void SetPanTilt::SetAnimatedValue(float f) {
  if (!_target) return;
  // From 350 to 10 the way is 20 degrees, so f 0.5 points to 0, not 180.
  _target->SetPan(engine::Mathf::LerpAngle(initialValue, pan, f));
  _target->SetTilt(engine::Mathf::Lerp(_startTilt, tilt, f));
}

void SetPanTilt::SetFixedValue() {
  if (!_target) return;
  _target->SetPan(pan);
  _target->SetTilt(tilt);
}

}  // namespace tavrel::actions

using tavrel::actions::SetPanTilt;
REFLECT_CLASS_NAMED(SetPanTilt, "actions.SetPanTilt", tavrel::actions::AnimatedActionBase)
    .field("pano", &SetPanTilt::pano)
    .field("pan", &SetPanTilt::pan)
    .field("tilt", &SetPanTilt::tilt);
