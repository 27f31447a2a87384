/*
 * Turns the view from where it stands to the element. Init records the start and target angles
 * once, and Process blends between them by the curved progress, so input order matters: Init must
 * come first.
 */
#include "src/interactive/transitions/LookAtActiveElement.h"

#include <stdexcept>

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace tavrel::transitions {

void LookAtActiveElement::Init() {
  if (!element) throw std::invalid_argument("Element cannot be null.");
  element->GetPanTilt(targetPan, targetTilt);
  _pano = element->pano();
  if (!_pano) {  // an element never placed in a panorama has no view to turn
    finished = true;
    return;
  }
  // Makes start and target equal, so the zoom holds still while Process goes on setting it.
  if (!useFov) targetFov = _pano->fov();
  originalPan = _pano->pan();
  originalTilt = _pano->tilt();
  originalFov = _pano->fov();
}

void LookAtActiveElement::Process() {
  // The panorama may go while the turn is running; the transition then ends early.
  if (!_pano) {
    finished = true;
    return;
  }
  const float k = curvedProgress();
  // Blending as angles takes the short way round: from 350 to 10 degrees is a turn of 20, not 340.
  _pano->SetPan(engine::Mathf::LerpAngle(originalPan, targetPan, k));
  _pano->SetTilt(engine::Mathf::LerpAngle(originalTilt, targetTilt, k));
  _pano->SetFov(engine::Mathf::LerpAngle(originalFov, targetFov, k));
}

}  // namespace tavrel::transitions

using tavrel::transitions::LookAtActiveElement;
REFLECT_CLASS(LookAtActiveElement, tavrel::transitions::TimeBasedTransition)
    .field("useFov", &LookAtActiveElement::useFov)
    .field("targetFov", &LookAtActiveElement::targetFov);
