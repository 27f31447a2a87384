#pragma once
// A half-line through the scene: an origin and a unit direction.
#include "engine/core/Math.h"

namespace engine {

struct Ray {
  Ray() = default;
  // The direction is normalised, as every ray test expects.
  Ray(const Vector3& origin, const Vector3& direction) : origin(origin), direction(glm::normalize(direction)) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }

  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};
};

}  // namespace engine
