/*
 * Casts a ray through a screen point from the camera on the same object; a collider's layer must
 * be set in both masks.
 */
#include "engine/physics/PhysicsRaycaster.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {

Camera* PhysicsRaycaster::eventCamera() const { return GetComponent<Camera>(); }

std::vector<RaycastHit> PhysicsRaycaster::RaycastAll(const Vector2& screenPoint) const {
  const Camera* camera = eventCamera();
  if (!camera || !camera->isActiveAndEnabled() || !camera->pixelRect().Contains(screenPoint)) return {};
  // The clip range's depth is the reach: near 0.5 and far 100 give 99.5.
  return Physics::RaycastAll(world(), camera->ScreenPointToRay(screenPoint),
                             camera->farClipPlane() - camera->nearClipPlane(), camera->cullingMask() & _eventMask);
}

}  // namespace engine
