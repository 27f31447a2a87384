#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <limits>

namespace engine {

std::optional<Collider::LocalHit> BoxCollider::RaycastLocal(const Vector3& origin, const Vector3& direction,
                                                            float maxDistance) const {
  const Vector3 low = _center - _size * 0.5f, high = _center + _size * 0.5f;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(direction[axis]) < 1e-12f) {
      if (origin[axis] < low[axis] || origin[axis] > high[axis]) return std::nullopt;
      continue;
    }
    float t0 = (low[axis] - origin[axis]) / direction[axis];
    float t1 = (high[axis] - origin[axis]) / direction[axis];
    // Entering through the low face means the surface faces -axis.
    float sign = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1;
    }
    if (t0 > enter) {
      enter = t0;
      enterAxis = axis;
      enterSign = sign;
    }
    exit = std::min(exit, t1);
  }
  // Starting inside (enter < 0) counts as no hit, as does a box behind or past reach.
  if (enterAxis < 0 || enter > exit || enter < 0 || enter > maxDistance) return std::nullopt;
  Vector3 normal(0, 0, 0);
  normal[enterAxis] = enterSign;
  return LocalHit{enter, normal};
}

}  // namespace engine
