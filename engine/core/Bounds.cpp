#include "engine/core/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
  center = (min + max) * 0.5f;
  extents = (max - min) * 0.5f;
}

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
  // Slab test: the ray is inside the box between the largest entry and the
  // smallest exit distance over the three axes.
  float enter = 0;
  float exit = std::numeric_limits<float>::infinity();
  Vector3 low = min(), high = max();
  for (int axis = 0; axis < 3; ++axis) {
    float origin = ray.origin[axis], direction = ray.direction[axis];
    if (std::abs(direction) < 1e-12f) {
      if (origin < low[axis] || origin > high[axis]) return std::nullopt;
      continue;
    }
    float t0 = (low[axis] - origin) / direction;
    float t1 = (high[axis] - origin) / direction;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return std::nullopt;
  }
  return enter;
}

}  // namespace engine
