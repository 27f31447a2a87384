#pragma once
// Where a ray met a collider.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};  // of the surface hit, facing the ray
  float distance = 0;       // from the ray's origin
  Ref<Collider> collider;
};

}  // namespace engine
