/*
 * Waits for a pause in drag input, then asks the gyroscope control for one reset. OnMouseInput
 * restarts the timer and arms _shouldReset; Update compares the elapsed time with the delay and
 * disarms after the reset, so nothing more happens until the next drag.
 */
#include "src/panorama/PanoramaControlsTransition.h"

#include <algorithm>
#include <chrono>

#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"
#include "src/viewer/GyroControl.h"
#include "src/viewer/MouseControl.h"

namespace promenade {

void PanoramaControlsTransition::Start() {
  _shouldReset = false;
  _lastMouseInputTime = Now();
  // Both controls are configuration the scene must give; the subscription
  // lasts as long as the drag control.
  if (!_mouseControl) return;
  engine::Ref<PanoramaControlsTransition> self(this);
  _mouseControl->OnInput.Add([self](tavrel::controls::PanoControl&) {
    if (self) self->OnMouseInput();
  });
}

void PanoramaControlsTransition::OnMouseInput() {
  // A drag during the wait postpones the reset: with a delay of 2, drags at 0 s and 1.5 s lead to
  // a reset at the first Update from 3.5 s on.
  _lastMouseInputTime = Now();
  _shouldReset = true;
}

void PanoramaControlsTransition::Update() {
  if (!_shouldReset) return;
  const std::chrono::duration<double> paused = Now() - _lastMouseInputTime;
  // Reaching the delay exactly is enough, so a delay of 0 resets at the next Update.
  if (paused.count() < static_cast<double>(delayBeforeReset)) return;
  if (_gyroControl) _gyroControl->ResetRotationDelta(resetDuration);
  // Without this the easing would be started again on each Update. It is cleared even when there
  // is no gyroscope control.
  _shouldReset = false;
}

engine::WallClock::TimePoint PanoramaControlsTransition::Now() const { return world().clock().Now(); }

void PanoramaControlsTransition::SetDelayBeforeReset(float seconds) {
  // Out-of-range values are pulled to the nearest bound: 15 becomes 10 and -1 becomes 0.
  delayBeforeReset = std::clamp(seconds, 0.0f, kMaxDelayBeforeReset);
}

void PanoramaControlsTransition::SetResetDuration(float seconds) {
  // The lower bound keeps the duration above zero: 0 becomes 0.1.
  resetDuration = std::clamp(seconds, kMinResetDuration, kMaxResetDuration);
}

}  // namespace promenade

using promenade::PanoramaControlsTransition;
REFLECT_CLASS(PanoramaControlsTransition, engine::Component)
    .field("_gyroControl", &PanoramaControlsTransition::_gyroControl)
    .field("_mouseControl", &PanoramaControlsTransition::_mouseControl)
    .property("delayBeforeReset", [](const PanoramaControlsTransition& self) { return self.delayBeforeReset; },
              &PanoramaControlsTransition::SetDelayBeforeReset)
    .property("resetDuration", [](const PanoramaControlsTransition& self) { return self.resetDuration; },
              &PanoramaControlsTransition::SetResetDuration)
    .field("_shouldReset", &PanoramaControlsTransition::_shouldReset);
