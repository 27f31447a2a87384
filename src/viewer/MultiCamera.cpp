/*
 * Passes the viewpoint's field of view on to a list of cameras and, if wanted, moves each one
 * along its line from the parent's origin. InitRig fills the list, either in Start or in the first
 * LateUpdate. OnFovChanged does the passing on and is virtual, so a derived rig receives the same
 * calls and can treat the value differently.
 */
#include "src/viewer/MultiCamera.h"

#include "engine/physics/PhysicsRaycaster.h"
#include "engine/reflect/Reflect.h"
#include "src/viewer/Pano.h"

namespace tavrel::plugins {

void MultiCamera::InitRig() {
  if (itemsType == ItemsType::childsOfGameObject) {
    // Collecting replaces cameras set by hand; without a container the list ends up empty.
    cameras.clear();
    if (camerasContainer)
      for (engine::Camera* camera : camerasContainer->GetComponentsInChildren<engine::Camera>(true))
        if (!excludeContainer || &camera->gameObject() != camerasContainer.get()) cameras.emplace_back(camera);
  }
  if (pano() && pano()->addPhysicsRaycaster())
    for (const engine::Ref<engine::Camera>& camera : cameras)
      if (camera && !camera->GetComponent<engine::PhysicsRaycaster>()) camera->gameObject().AddComponent<engine::PhysicsRaycaster>();
  inited = true;
}

void MultiCamera::OnEnableLate() {
  Pano* viewpoint = pano();
  if (!viewpoint) return;
  _listened = viewpoint;
  _listener = viewpoint->OnFOVChanged.Add([this](float value) { OnFovChanged(value); });
  // The signal reports only changes, so the present value is passed on by hand.
  OnFovChanged(viewpoint->fov());
}

void MultiCamera::OnDisable() {
  // _listened is the viewpoint that issued the id, whatever pano() returns by now.
  if (_listened) _listened->OnFOVChanged.Remove(_listener);
  _listened = nullptr;
}

void MultiCamera::Start() {
  Plugin::Start();
  if (initType == InitType::Start) InitRig();
  // Cameras that InitRig has just collected still need the present value.
  if (pano()) OnFovChanged(pano()->fov());
}

void MultiCamera::LateUpdate() {
  if (!inited && initType == InitType::LateUpdate) InitRig();
}

void MultiCamera::OnFovChanged(float value) {
  const float distance = distanceCurve.Evaluate(value);
  for (const engine::Ref<engine::Camera>& camera : cameras) {
    if (!camera) continue;
    camera->SetFieldOfView(value);
    UpdateDistance(*camera, distance);
  }
}

void MultiCamera::UpdateDistance(engine::Camera& camera, float distance) const {
  if (!updateDistance) return;
  engine::Transform& placed = camera.transform();
  const engine::Vector3 position = placed.localPosition();
  // A camera at the origin has no direction to normalise and stays there, so the curve should stay
  // above 0. At distance 0.5 a camera at (0, 0, -2) moves to (0, 0, -0.5).
  if (glm::dot(position, position) > 0) placed.SetLocalPosition(glm::normalize(position) * distance);
}

}  // namespace tavrel::plugins

using tavrel::plugins::MultiCamera;
REFLECT_ENUM(MultiCamera::ItemsType, manual, childsOfGameObject);
REFLECT_ENUM(MultiCamera::InitType, Start, LateUpdate);
REFLECT_CLASS(MultiCamera, tavrel::Plugin)
    .field("cameras", &MultiCamera::cameras)
    .field("itemsType", &MultiCamera::itemsType)
    .field("initType", &MultiCamera::initType)
    .field("excludeContainer", &MultiCamera::excludeContainer)
    .field("camerasContainer", &MultiCamera::camerasContainer)
    .field("updateDistance", &MultiCamera::updateDistance)
    .field("distanceCurve", &MultiCamera::distanceCurve)
    .method("OnFovChanged", &MultiCamera::OnFovChanged);
