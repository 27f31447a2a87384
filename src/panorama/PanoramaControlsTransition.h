#pragma once
// Hands the view back from the finger to the gyroscope: each drag notes the
// wall-clock time, and once no drag has come for delayBeforeReset seconds
// the gyroscope control eases the offset the drags added back to zero, so
// the view returns to where the device points. Wall-clock time, read through
// the World's clock: time with the app paused counts towards the delay.
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "engine/scene/Component.h"

namespace tavrel::controls {
class GyroControl;
class MouseControl;
}  // namespace tavrel::controls

namespace promenade {

class PanoramaControlsTransition : public engine::Component {
 public:
  static constexpr float kMaxDelayBeforeReset = 10;
  static constexpr float kMinResetDuration = 0.1f;
  static constexpr float kMaxResetDuration = 5;

  // Within [0, kMaxDelayBeforeReset] and [kMinResetDuration, kMaxResetDuration].
  void SetDelayBeforeReset(float seconds);
  void SetResetDuration(float seconds);

  bool shouldReset() const { return _shouldReset; }
  engine::WallClock::TimePoint lastMouseInputTime() const { return _lastMouseInputTime; }

  engine::Ref<tavrel::controls::GyroControl> _gyroControl;
  engine::Ref<tavrel::controls::MouseControl> _mouseControl;
  float delayBeforeReset = 2;  // seconds without drag input before the hand-back
  float resetDuration = 1;     // seconds the hand-back takes

 protected:
  void Start() override;
  void Update() override;

 private:
  REFLECTED(PanoramaControlsTransition);

  void OnMouseInput();
  engine::WallClock::TimePoint Now() const;

  bool _shouldReset = false;
  engine::WallClock::TimePoint _lastMouseInputTime{};
};

}  // namespace promenade
