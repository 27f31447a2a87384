#pragma once
// Plane geometry on screen points, for hit-testing what the map draws.
#include <span>

#include "engine/core/Math.h"

namespace engine::geo::ScreenGeometry {

// Distance from the point to the nearest point of the open polyline; a single
// point counts as a polyline of length zero. Infinite for no points.
float DistanceToPolyline(std::span<const Vector2> polyline, const Vector2& point);
// The same for the closed ring (its last point joined back to its first).
float DistanceToRing(std::span<const Vector2> ring, const Vector2& point);
// Even-odd rule, so a hole joined to its outline by a seam (as GeoJSON
// polygon rings are when flattened into one list) stays outside.
bool InsideRing(std::span<const Vector2> ring, const Vector2& point);

}  // namespace engine::geo::ScreenGeometry
