/*
 * Invoking the action passes source's current pan and tilt through target's setters once, so later
 * turns of source are not followed.
 */
#include "src/interactive/CopyPanTilt.h"

#include "engine/reflect/Reflect.h"

namespace tavrel::actions {

void CopyPanTilt::InvokeAction(elements::InteractiveElement*) {
  if (!source || !target) return;
  target->SetPan(source->pan());
  target->SetTilt(source->tilt());
}

}  // namespace tavrel::actions

using tavrel::actions::CopyPanTilt;
REFLECT_CLASS(CopyPanTilt, tavrel::actions::TransitionAction)
    .field("source", &CopyPanTilt::source)
    .field("target", &CopyPanTilt::target);
