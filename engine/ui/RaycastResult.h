#pragma once
// One thing found under a screen point: a UI graphic's object or a 3D
// collider's object, with what the pointer-event system sorts hits by.
#include <climits>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

struct RaycastResult {
  Ref<GameObject> gameObject;
  const Component* module = nullptr;  // the ray caster that found it (graphic or physics)
  float distance = 0;                 // from the camera along the ray; 0 on an overlay canvas
  int depth = 0;                      // drawing order of a graphic under its root canvas
  int index = 0;                      // order among its ray caster's results
  Vector3 worldPosition{0, 0, 0};
  Vector3 worldNormal{0, 0, 0};
  Vector2 screenPosition{0, 0};

  // Sorting between ray casters. Hits seen through the camera of greater
  // depth come first; then greater priorities: overlay canvases have their
  // sorting order and drawing place, everything seen through a camera the
  // lowest. Graphics under the same root canvas compare by depth.
  std::optional<float> cameraDepth;
  int sortOrderPriority = INT_MIN;
  int renderOrderPriority = INT_MIN;
  const Object* sortingRoot = nullptr;
};

}  // namespace engine::ui
