#pragma once
// An axis-aligned box given by its centre and half sizes (extents).
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

struct Bounds {
  Bounds() = default;
  Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(const Vector3& min, const Vector3& max);
  // Distance along the ray to where it enters the box (0 when it starts
  // inside), or nothing when it misses.
  std::optional<float> IntersectRay(const Ray& ray) const;

  bool operator==(const Bounds&) const = default;

  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};
};

}  // namespace engine
