#pragma once
// Turns the view with the device: the view looks where the back of the
// device points. While a drag holds the view, the device's movement is
// absorbed into rotationDelta, so the view stays where the drag put it;
// ResetRotationDelta eases that offset away again.
#include "engine/core/Math.h"
#include "src/viewer/PanoControl.h"

namespace engine {
class Gyroscope;
}

namespace tavrel::controls {

class GyroControl : public PanoControl {
 public:
  // The device gyroscope, when the device has one.
  engine::Gyroscope* gyro = nullptr;
  // The Euler angles (x, y, z), each in [0, 360), of the device attitude in
  // the last frame: x is minus the tilt, y the pan, z the roll.
  engine::Vector3 rotationRate{0, 0, 0};
  // Degrees added to the device's view: x to the tilt, y to the pan.
  engine::Vector2 rotationDelta{0, 0};

  // Eases rotationDelta back to (0, 0) over duration seconds, unless it is
  // easing already.
  void ResetRotationDelta(float duration);

  // The view (pan, tilt) that an attitude shows: identity looks at pan 0,
  // tilt 0; turning the device right raises the pan, pointing its back
  // upward raises the tilt. The tilt lies in (-180, 180].
  static engine::Vector2 PanTiltOf(const engine::Quaternion& attitude);

 protected:
  void Start() override;
  void Update() override;

 private:
  // Takes the device's gyroscope once it is known to be there; a browser's
  // sensor first reports some frames after the page starts.
  void TakeGyroscope();
};

}  // namespace tavrel::controls
