/*
 * Hit-tests a line in two steps: one reach widens the bounds check, then limits the distance to
 * the polyline.
 */
#include "engine/geo/DrawnLine.h"

#include "engine/geo/Map.h"
#include "engine/geo/ScreenGeometry.h"

namespace engine::geo {

bool DrawnLine::HitTest(const Map& map, const Vector2& screen) const {
  const float reach = HitReach(map, _width);
  if (!visible() || !MayHit(map, screen, reach)) return false;
  return ScreenGeometry::DistanceToPolyline(ScreenPoints(map), screen) <= reach;
}

}  // namespace engine::geo
