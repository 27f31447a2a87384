#pragma once
// One thing found under a screen point: a UI graphic's object or a 3D
// collider's object, with what the pointer-event system sorts hits by.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

class BaseRaycaster;

struct RaycastResult {
  Ref<GameObject> gameObject;
  BaseRaycaster* module = nullptr;  // the ray caster that found it
  float distance = 0;               // from the camera; 0 on an overlay canvas
  int depth = 0;                    // drawing order of a graphic in its canvas
  int index = 0;                    // order within its ray caster's results
  Vector3 worldPosition{0, 0, 0};
  Vector3 worldNormal{0, 0, 0};
  Vector2 screenPosition{0, 0};

  bool isValid() const { return module != nullptr && static_cast<bool>(gameObject); }
};

}  // namespace engine::ui
