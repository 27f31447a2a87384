#pragma once
// A line or polygon drawn over the map from a flat list of positions:
// longitude, latitude, longitude, latitude, ... in degrees. The element keeps
// no screen state: it gives its screen points for the map's current view, and
// whatever draws it asks again when the view changes.
#include <cstddef>
#include <vector>

#include "engine/geo/GeoPosition.h"
#include "engine/geo/MapElement.h"

namespace engine::geo {

class DrawingElement : public MapElement {
 public:
  // Throws std::invalid_argument for an odd count of numbers.
  explicit DrawingElement(std::vector<double> points);

  const std::vector<double>& points() const { return _points; }
  void SetPoints(std::vector<double> points);
  std::size_t positionCount() const { return _points.size() / 2; }
  GeoPosition Position(std::size_t index) const { return {_points[2 * index], _points[2 * index + 1]}; }

  bool visible() const { return _visible; }
  void SetVisible(bool visible) { _visible = visible; }
  bool IsShown() const override { return _visible; }

  std::vector<Vector2> ScreenPoints(const Map& map) const;

 private:
  std::vector<double> _points;
  bool _visible = true;
};

}  // namespace engine::geo
