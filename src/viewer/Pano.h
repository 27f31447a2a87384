#pragma once
// The viewpoint of one panorama: pan, tilt, field of view and north. It finds
// or creates the camera that looks at the panorama and, on every accepted
// change, has the panorama renderer turn the camera, the panorama or a chosen
// object so that the camera shows the requested direction.
//
// Angles are degrees. Local pan 0 looks along the panorama's +z, 90 along +x
// (clockwise seen from above); positive tilt looks up; pan = localPan - northPan.
#include "engine/core/Ref.h"
#include "engine/events/Hook.h"
#include "engine/events/Signal.h"
#include "engine/reflect/Access.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

namespace tavrel {

namespace renderers {
class PanoRenderer;
}

class Pano : public engine::Component {
 public:
  enum class CameraType { createNew = 0, existing = 1 };
  enum class NewCameraDepthType { autoDetect = 0, manual = 1 };
  enum class Projection { perspective = 0, orthographic = 1 };
  enum class RotationMode { rotateCamera = 0, rotatePanorama = 1, rotateGameObject = 2 };

  float fov() const { return _fov; }
  void SetFov(float value);
  float localPan() const { return _pan; }
  void SetLocalPan(float value);
  // The compass pan, not wrapped again: it lies in (-360, 360).
  float pan() const { return _pan - _northPan; }
  void SetPan(float value) { SetLocalPan(_northPan + value); }
  float tilt() const { return _tilt; }
  void SetTilt(float value);
  float northPan() const { return _northPan; }
  void SetNorthPan(float value);

  // None until the viewpoint has found or created its camera.
  engine::Camera* activeCamera() const { return _camera.get(); }
  renderers::PanoRenderer* panoRenderer();

  // These take effect the next time a camera is needed.
  CameraType cameraType() const { return _cameraType; }
  void SetCameraType(CameraType type) { _cameraType = type; }
  engine::Camera* existingCamera() const { return _existingCamera.get(); }
  void SetExistingCamera(engine::Camera* camera) { _existingCamera = camera; }
  bool addPhysicsRaycaster() const { return _addPhysicsRaycaster; }
  void SetAddPhysicsRaycaster(bool add) { _addPhysicsRaycaster = add; }

  RotationMode rotationMode() const { return _rotationMode; }
  void SetRotationMode(RotationMode mode);
  engine::GameObject* rotateGameObject() const { return _rotateGameObject.get(); }
  void SetRotateGameObject(engine::GameObject* object);

  // Sets the compass pan and the tilt, then turns the view once.
  void LookAt(float pan, float tilt);
  void UpdateRotation();
  // Apply the verify hook again to the stored value (when the limits change).
  void VerifyFOV();
  void VerifyPan();
  void VerifyTilt();

  // Raised after every accepted change; OnPanChanged gets the compass pan.
  engine::Signal<float> OnFOVChanged;
  engine::Signal<float> OnPanChanged;
  engine::Signal<float> OnTiltChanged;
  // Applied to every proposed value before it is stored.
  engine::Hook<float> OnVerifyFOV;
  engine::Hook<float> OnVerifyPan;
  engine::Hook<float> OnVerifyTilt;

  // App-wide: each time a viewpoint becomes active / is destroyed.
  static engine::Signal<Pano&>& OnPanoEnabled(engine::World& world = engine::World::Current());
  static engine::Signal<Pano&>& OnPanoDestroy(engine::World& world = engine::World::Current());

  // Set while a transition runs; controls and interactive elements then
  // ignore input. The viewpoint itself does not read it.
  bool locked = false;
  // Suppresses rotation updates while LookAt sets two values.
  bool lockCamera = false;
  // True from the component's first frame on; only then is the view turned.
  bool started() const { return _started; }

 protected:
  // A panorama object carries one viewpoint.
  void BeforeAdded(engine::GameObject& object) override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  REFLECTED(Pano);

  void AdoptOrCreateCamera();
  void CreateCamera();

  float _fov = 60;
  float _pan = 0;
  float _tilt = 0;
  float _northPan = 0;
  int _cameraCullingMask = -1;
  CameraType _cameraType = CameraType::createNew;
  engine::Ref<engine::Camera> _existingCamera;
  int _newCameraDepth = 1;
  NewCameraDepthType _newCameraDepthType = NewCameraDepthType::autoDetect;
  Projection _newCameraProjection = Projection::perspective;
  RotationMode _rotationMode = RotationMode::rotateCamera;
  engine::Ref<engine::GameObject> _rotateGameObject;
  bool _addPhysicsRaycaster = true;

  engine::Ref<engine::Camera> _camera;
  engine::Ref<renderers::PanoRenderer> _panoRenderer;
  bool _started = false;
};

}  // namespace tavrel
