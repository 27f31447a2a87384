/*
 * Holds the view's angles and field of view and applies them to a camera and the panorama
 * renderer. Each value setter skips an unchanged value, and those for field of view, pan and tilt
 * pass it through the verify hooks, store it and then signal it. Changes of angle end in
 * UpdateRotation, which finds or makes the camera on first need and turns the renderer once Start
 * has run.
 */
#include "src/viewer/Pano.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/reflect/Reflect.h"
#include "src/viewer/OrthographicCameras.h"
#include "src/viewer/PanoRenderer.h"

namespace tavrel {

namespace {
// Kept in the World's state, so listeners in one World do not hear of viewpoints in another.
struct PanoEvents {
  engine::Signal<Pano&> enabled;
  engine::Signal<Pano&> destroyed;
};
}  // namespace

engine::Signal<Pano&>& Pano::OnPanoEnabled(engine::World& world) { return world.State<PanoEvents>().enabled; }
engine::Signal<Pano&>& Pano::OnPanoDestroy(engine::World& world) { return world.State<PanoEvents>().destroyed; }

void Pano::SetFov(float value) {
  if (value == _fov) return;
  if (!OnVerifyFOV.empty()) value = OnVerifyFOV.Apply(value);
  _fov = value;
  // An orthographic camera is skipped; its size follows through listeners of OnFOVChanged.
  if (world().isPlaying() && _camera && !_camera->orthographic()) _camera->SetFieldOfView(_fov);
  OnFOVChanged(_fov);
}

void Pano::SetLocalPan(float value) {
  // Compared before the hook and the wrap: 370 after 10 is a change.
  if (value == _pan) return;
  if (!OnVerifyPan.empty()) value = OnVerifyPan.Apply(value);
  // The hook sees the value before wrapping; what is stored lies in [0, 360), so 370 becomes 10
  // and -30 becomes 330.
  _pan = engine::Mathf::Repeat(value, 360);
  // Sent after the value is stored but before the rotation is applied, so listeners still find the
  // camera turned the old way.
  OnPanChanged(_pan - _northPan);
  UpdateRotation();
}

void Pano::SetTilt(float value) {
  if (value == _tilt) return;
  if (!OnVerifyTilt.empty()) value = OnVerifyTilt.Apply(value);
  // Not wrapped or bounded here; any range comes from the verify hooks.
  _tilt = value;
  OnTiltChanged(_tilt);
  UpdateRotation();
}

void Pano::SetNorthPan(float value) {
  if (value == _northPan) return;
  // The local pan stays, so the picture does not move; only pan() changes.
  _northPan = engine::Mathf::Repeat(value, 360);
  UpdateRotation();
}

renderers::PanoRenderer* Pano::panoRenderer() {
  // Looked up again as long as none is found, so a renderer added later is picked up.
  if (!_panoRenderer) _panoRenderer = GetComponent<renderers::PanoRenderer>();
  return _panoRenderer.get();
}

void Pano::SetRotationMode(RotationMode mode) {
  _rotationMode = mode;
  UpdateRotation();
}

void Pano::SetRotateGameObject(engine::GameObject* object) {
  _rotateGameObject = object;
  UpdateRotation();
}

void Pano::LookAt(float pan, float tilt) {
  // Holds back the rotation in both setters, so the view turns once with the new pan and tilt
  // together. With north at 90, a pan of 20 becomes a local pan of 110.
  lockCamera = true;
  SetLocalPan(_northPan + pan);
  SetTilt(tilt);
  lockCamera = false;
  UpdateRotation();
}

void Pano::VerifyFOV() {
  // SetFov runs the hooks a second time on the result, so a hook must leave a value it has already
  // corrected unchanged, as clamping does.
  if (!OnVerifyFOV.empty()) SetFov(OnVerifyFOV.Apply(_fov));
}
void Pano::VerifyPan() {
  if (!OnVerifyPan.empty()) SetLocalPan(OnVerifyPan.Apply(_pan));
}
void Pano::VerifyTilt() {
  if (!OnVerifyTilt.empty()) SetTilt(OnVerifyTilt.Apply(_tilt));
}

void Pano::UpdateRotation() {
  if (!world().isPlaying() || lockCamera) return;
  if (!_camera) AdoptOrCreateCamera();
  // Still none when an existing camera is wanted but not set; the next call tries again.
  if (!_camera) return;
  // The call to panoRenderer() fills _panoRenderer, which the right-hand side then uses. Before
  // Start the camera may be made here, but the renderer is left alone.
  if (_started && panoRenderer()) _panoRenderer->UpdateRotation(*_camera, _pan, _tilt);
}

void Pano::AdoptOrCreateCamera() {
  if (_cameraType == CameraType::createNew) return CreateCamera();
  if (!_existingCamera) return;
  _camera = _existingCamera;
  if (_addPhysicsRaycaster && !_camera->GetComponent<engine::PhysicsRaycaster>())
    _camera->gameObject().AddComponent<engine::PhysicsRaycaster>();
}

void Pano::CreateCamera() {
  engine::GameObject& object = world().CreateGameObject("Tavrel Camera", &transform());
  object.transform().SetLocalPosition({0, 0, 0});
  engine::Camera& camera = object.AddComponent<engine::Camera>();
  // From here on UpdateRotation finds a camera and does not make another.
  _camera = camera;
  object.AddComponent<engine::PhysicsRaycaster>();
  if (_newCameraDepthType == NewCameraDepthType::manual) {
    camera.SetDepth(static_cast<float>(_newCameraDepth));
  } else {
    engine::Camera* main = engine::Camera::main(world());
    // One above the main camera: depth 3 there gives 4 here. The new camera may itself be found as
    // the main one, and then it gets 1, as it does when there is none.
    camera.SetDepth(main && main != &camera ? main->depth() + 1 : 1);
  }
  camera.SetOrthographic(_newCameraProjection == Projection::orthographic);
  camera.SetCullingMask(_cameraCullingMask);
  // An orthographic camera follows the field of view through its size.
  if (camera.orthographic()) gameObject().AddComponent<plugins::OrthographicCameras>().cameras = {&camera};
  // A created camera shows the stored field of view from the start, not only
  // after the next change of fov.
  if (!camera.orthographic()) camera.SetFieldOfView(_fov);
}

void Pano::BeforeAdded(engine::GameObject& object) { engine::RefuseSecond<Pano>(object, *this); }

void Pano::OnEnable() {
  // Corrected before UpdateRotation, which may make the camera and turn the view.
  if (_cameraType == CameraType::createNew && _rotationMode != RotationMode::rotateCamera) {
    engine::LogWarning("When creating a new camera, you can only rotate the camera");
    _rotationMode = RotationMode::rotateCamera;
  }
  UpdateRotation();
  // Raised last, so listeners meet a viewpoint that has already tried to get its camera.
  OnPanoEnabled(world())(*this);
}

void Pano::Start() {
  // Set first, or UpdateRotation would still pass over the renderer.
  _started = true;
  UpdateRotation();
}

void Pano::OnDestroy() { OnPanoDestroy(world())(*this); }

}  // namespace tavrel

using tavrel::Pano;
REFLECT_ENUM(Pano::CameraType, createNew, existing);
REFLECT_ENUM(Pano::NewCameraDepthType, autoDetect, manual);
REFLECT_ENUM(Pano::Projection, perspective, orthographic);
REFLECT_ENUM(Pano::RotationMode, rotateCamera, rotatePanorama, rotateGameObject);
// Writing an underscored field skips hooks, signals and rotation; the properties and methods go
// through the setters.
REFLECT_CLASS(Pano)
    .field("_fov", &Pano::_fov)
    .field("_pan", &Pano::_pan)
    .field("_tilt", &Pano::_tilt)
    .field("_northPan", &Pano::_northPan)
    .field("_cameraCullingMask", &Pano::_cameraCullingMask)
    .field("_cameraType", &Pano::_cameraType)
    .field("_existingCamera", &Pano::_existingCamera)
    .field("_newCameraDepth", &Pano::_newCameraDepth)
    .field("_newCameraDepthType", &Pano::_newCameraDepthType)
    .field("_newCameraProjection", &Pano::_newCameraProjection)
    .field("_rotationMode", &Pano::_rotationMode)
    .field("_rotateGameObject", &Pano::_rotateGameObject)
    .field("_addPhysicsRaycaster", &Pano::_addPhysicsRaycaster)
    .field("locked", &Pano::locked)
    .field("lockCamera", &Pano::lockCamera)
    .property("fov", &Pano::fov, &Pano::SetFov)
    .property("localPan", &Pano::localPan, &Pano::SetLocalPan)
    .property("pan", &Pano::pan, &Pano::SetPan)
    .property("tilt", &Pano::tilt, &Pano::SetTilt)
    .property("northPan", &Pano::northPan, &Pano::SetNorthPan)
    .method("SetFov", &Pano::SetFov)
    .method("SetLocalPan", &Pano::SetLocalPan)
    .method("SetPan", &Pano::SetPan)
    .method("SetTilt", &Pano::SetTilt)
    .method("SetNorthPan", &Pano::SetNorthPan)
    .method("UpdateRotation", &Pano::UpdateRotation)
    .method("VerifyFOV", &Pano::VerifyFOV)
    .method("VerifyPan", &Pano::VerifyPan)
    .method("VerifyTilt", &Pano::VerifyTilt);
