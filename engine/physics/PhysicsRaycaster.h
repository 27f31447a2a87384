#pragma once
// Lets the pointer-event system find the colliders under a screen point as
// seen by the camera on the same scene object: the layers the camera draws
// (and eventMask allows), within its clip range.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;

class PhysicsRaycaster : public Component {
 public:
  Camera* eventCamera() const;
  int eventMask() const { return _eventMask; }
  void SetEventMask(int mask) { _eventMask = mask; }

  // Every collider under the screen point, nearest first; none when the
  // point is outside the camera's part of the screen or there is no camera.
  std::vector<RaycastHit> RaycastAll(const Vector2& screenPoint) const;

 private:
  int _eventMask = ~0;
};

}  // namespace engine
