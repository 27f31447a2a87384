/*
 * Init settles the two ends of the zoom against the viewpoint it finds, and each Process writes a
 * blend of them back to it.
 */
#include "src/interactive/transitions/SetFov.h"

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace tavrel::transitions {

void SetFov::Init() {
  _pano = world().FindObjectOfType<Pano>();
  if (!_pano) {
    finished = true;
    return;
  }
  // Read once, before Process starts changing the view. From an original 75 to 60, a curve value
  // of 0.5 gives 67.5.
  if (fromIsOriginal) fromFov = _pano->fov();
  if (toIsOriginal) toFov = _pano->fov();
}

void SetFov::Process() {
  if (!_pano) {
    finished = true;
    return;
  }
  _pano->SetFov(engine::Mathf::Lerp(fromFov, toFov, curvedProgress()));
}

}  // namespace tavrel::transitions

using tavrel::transitions::SetFov;
REFLECT_CLASS_NAMED(SetFov, "transitions.SetFov", tavrel::transitions::TimeBasedTransition)
    .field("fromFov", &SetFov::fromFov)
    .field("fromIsOriginal", &SetFov::fromIsOriginal)
    .field("toFov", &SetFov::toFov)
    .field("toIsOriginal", &SetFov::toIsOriginal);
