/*
 * Hit-tests a closed ring after a bounds check; the border distance is measured only when the
 * point is not inside the outline.
 */
#include "engine/geo/DrawnPolygon.h"

#include "engine/geo/Map.h"
#include "engine/geo/ScreenGeometry.h"

namespace engine::geo {

bool DrawnPolygon::HitTest(const Map& map, const Vector2& screen) const {
  const float reach = HitReach(map, _borderWidth);
  if (!visible() || !MayHit(map, screen, reach)) return false;
  const std::vector<Vector2> ring = ScreenPoints(map);
  return ScreenGeometry::InsideRing(ring, screen) || ScreenGeometry::DistanceToRing(ring, screen) <= reach;
}

}  // namespace engine::geo
