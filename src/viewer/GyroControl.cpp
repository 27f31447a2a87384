#include "src/viewer/GyroControl.h"

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "src/viewer/Pano.h"

namespace tavrel::controls {

using engine::Vector2;

namespace {
float WrapTilt(float tilt) {
  if (tilt > 180) return tilt - 360;
  if (tilt < -180) return tilt + 360;
  return tilt;
}
}  // namespace

// The attitude turns the device frame (x right, y top of the screen, z out of
// the back) into the world frame (x east, y up, z north), which is the
// viewer's frame. A camera looking out of the back of the device therefore
// has the attitude as its rotation, and the viewer's camera rotation is
// Euler(-tilt, pan, 0): the attitude's Euler angles are (-tilt, pan, roll).
Vector2 GyroControl::PanTiltOf(const engine::Quaternion& attitude) {
  const engine::Vector3 euler = attitude.eulerAngles();
  return {euler.y, WrapTilt(-euler.x)};
}

void GyroControl::Start() {
  PanoControl::Start();
  TakeGyroscope();
}

void GyroControl::TakeGyroscope() {
  engine::Input& input = engine::Input::Of(world());
  if (!input.gyro().supported()) return;
  gyro = &input.gyro();
  gyro->SetEnabled(true);
}

void GyroControl::Update() {
  if (!gyro) TakeGyroscope();
  Pano* viewpoint = pano();
  if (!viewpoint || viewpoint->locked || !gyro || !gyro->enabled()) return;
  const engine::Quaternion attitude = gyro->attitude();
  rotationRate = attitude.eulerAngles();
  const Vector2 device = PanTiltOf(attitude);
  const float tilt = WrapTilt(device.y + rotationDelta.x);
  const float pan = device.x + rotationDelta.y;

  const engine::Ref<PanoControl>& exclusive = exclusiveControl(world());
  if (exclusive && exclusive != this) {
    // The drag holds the view: absorb the device's movement. The pan
    // difference is taken the short way round, so that easing the offset
    // away later never spins the view a whole turn.
    rotationDelta.x -= tilt - viewpoint->tilt();
    rotationDelta.y -= engine::Mathf::DeltaAngle(viewpoint->pan(), pan);
    return;
  }
  const float panBefore = viewpoint->pan(), tiltBefore = viewpoint->tilt();
  viewpoint->SetPan(pan);
  viewpoint->SetTilt(tilt);
  if (!OnInput.empty() && (viewpoint->pan() != panBefore || viewpoint->tilt() != tiltBefore)) OnInput(*this);
}

void GyroControl::ResetRotationDelta(float duration) {
  engine::TweenEngine& tweens = engine::TweenEngine::Of(world());
  if (tweens.IsTweening(*this)) return;
  tweens.To<Vector2>([this] { return rotationDelta; }, [this](Vector2 value) { rotationDelta = value; }, Vector2(0, 0),
                     duration, this);
}

}  // namespace tavrel::controls

using tavrel::controls::GyroControl;
REFLECT_CLASS(GyroControl, tavrel::controls::PanoControl)
    .field("rotationRate", &GyroControl::rotationRate)
    .field("rotationDelta", &GyroControl::rotationDelta)
    .method("ResetRotationDelta", &GyroControl::ResetRotationDelta);
