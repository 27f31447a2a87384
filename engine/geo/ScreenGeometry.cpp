/*
 * Reduces hit-testing to two loops over point lists. The public distance functions share
 * DistanceToChain, which takes the minimum over the segments, and InsideRing counts edge crossings
 * separately. No function keeps state.
 */
#include "engine/geo/ScreenGeometry.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

namespace engine::geo::ScreenGeometry {

namespace {

float DistanceToSegment(const Vector2& a, const Vector2& b, const Vector2& point) {
  const Vector2 ab = b - a;
  const float lengthSquared = glm::dot(ab, ab);
  // Repeated points make a segment of length zero; t = 0 then measures to a and avoids dividing by
  // zero.
  const float t = lengthSquared > 0 ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return glm::distance(a + t * ab, point);
}

float DistanceToChain(std::span<const Vector2> points, const Vector2& point, bool closed) {
  if (points.empty()) return std::numeric_limits<float>::infinity();
  float nearest = glm::distance(points[0], point);
  for (std::size_t i = 1; i < points.size(); ++i)
    nearest = std::min(nearest, DistanceToSegment(points[i - 1], points[i], point));
  // With two points the closing segment would be the one already measured.
  if (closed && points.size() > 2) nearest = std::min(nearest, DistanceToSegment(points.back(), points[0], point));
  return nearest;
}

}  // namespace

float DistanceToPolyline(std::span<const Vector2> polyline, const Vector2& point) {
  return DistanceToChain(polyline, point, false);
}

float DistanceToRing(std::span<const Vector2> ring, const Vector2& point) { return DistanceToChain(ring, point, true); }

bool InsideRing(std::span<const Vector2> ring, const Vector2& point) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Vector2& a = ring[i];
    const Vector2& b = ring[j];
    // Counts edges crossed by a ray towards larger x. The differing y tests also rule out
    // horizontal edges, so the division is never by zero.
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

}  // namespace engine::geo::ScreenGeometry
