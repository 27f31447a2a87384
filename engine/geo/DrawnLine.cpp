#include "engine/geo/DrawnLine.h"

#include "engine/geo/Map.h"
#include "engine/geo/ScreenGeometry.h"

namespace engine::geo {

bool DrawnLine::HitTest(const Map& map, const Vector2& screen) const {
  if (!visible()) return false;
  return ScreenGeometry::DistanceToPolyline(ScreenPoints(map), screen) <= _width / 2 + map.hitTolerance;
}

}  // namespace engine::geo
