/*
 * Captures the viewpoint and its fov in StoreInitialValue, which has to run before the setters, as
 * both work on the captured viewpoint and do nothing without one.
 */
#include "src/interactive/SetFov.h"

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace tavrel::actions {

void SetFov::StoreInitialValue() {
  _target = pano ? pano.get() : element ? element->pano() : nullptr;
  if (_target) initialValue = _target->fov();
}

void SetFov::SetAnimatedValue(float f) {
  // From 60 to 30, f 0.5 gives 45.
  if (_target) _target->SetFov(engine::Mathf::LerpAngle(initialValue, fov, f));
}

void SetFov::SetFixedValue() {
  if (_target) _target->SetFov(fov);
}

}  // namespace tavrel::actions

using tavrel::actions::SetFov;
REFLECT_CLASS_NAMED(SetFov, "actions.SetFov", tavrel::actions::AnimatedActionBase)
    .field("pano", &SetFov::pano)
    .field("fov", &SetFov::fov);
