/*
 * Init looks up the viewpoint and replaces each end marked as original with the view's current
 * angle. Process then sets pan and tilt from one shared curve value, so both turn in step.
 */
#include "src/interactive/transitions/SetPanTilt.h"

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace tavrel::transitions {

void SetPanTilt::Init() {
  _pano = world().FindObjectOfType<Pano>();
  if (!_pano) {
    finished = true;
    return;
  }
  // The angles must be captured before the first Process, which overwrites the view they are read
  // from.
  if (fromPanIsOriginal) fromPan = _pano->pan();
  if (toPanIsOriginal) toPan = _pano->pan();
  if (fromTiltIsOriginal) fromTilt = _pano->tilt();
  if (toTiltIsOriginal) toTilt = _pano->tilt();
}

void SetPanTilt::Process() {
  // The viewpoint may go while the transition runs (its panorama replaced).
  if (!_pano) {
    finished = true;
    return;
  }
  const float k = curvedProgress();
  // Pan wraps, so from 350 to 10 the halfway value faces the same way as 0, not 180. Tilt is
  // blended as a plain number.
  _pano->SetPan(engine::Mathf::LerpAngle(fromPan, toPan, k));
  _pano->SetTilt(engine::Mathf::Lerp(fromTilt, toTilt, k));
}

}  // namespace tavrel::transitions

using tavrel::transitions::SetPanTilt;
REFLECT_CLASS_NAMED(SetPanTilt, "transitions.SetPanTilt", tavrel::transitions::TimeBasedTransition)
    .field("fromPan", &SetPanTilt::fromPan)
    .field("fromPanIsOriginal", &SetPanTilt::fromPanIsOriginal)
    .field("toPan", &SetPanTilt::toPan)
    .field("toPanIsOriginal", &SetPanTilt::toPanIsOriginal)
    .field("fromTilt", &SetPanTilt::fromTilt)
    .field("fromTiltIsOriginal", &SetPanTilt::fromTiltIsOriginal)
    .field("toTilt", &SetPanTilt::toTilt)
    .field("toTiltIsOriginal", &SetPanTilt::toTiltIsOriginal);
