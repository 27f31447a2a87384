#pragma once
// A line or polygon drawn over the map from a flat list of positions:
// longitude, latitude, longitude, latitude, ... in degrees. The element keeps
// its positions projected (they do not depend on the view) and gives its
// screen points for the map's current view; whatever draws it asks again when
// the view changes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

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
  void SetVisible(bool visible) {
    _visible = visible;
    Changed();
  }
  bool IsShown() const override { return _visible; }

  // The positions in the Web-Mercator unit square (WebMercator::Project).
  const std::vector<glm::dvec2>& projectedPoints() const { return _projected; }
  std::vector<Vector2> ScreenPoints(const Map& map) const;

  // Grows with every change of what the element draws, so a renderer can
  // keep its vertex data until something changed.
  std::uint64_t revision() const { return _revision; }

 protected:
  void Changed() { ++_revision; }

  // False when the screen point lies more than `margin` pixels outside the
  // element's bounds, so a hit test can stop early.
  bool MayHit(const Map& map, const Vector2& screen, float margin) const;
  // How far from the drawn positions, in pixels, a tap still hits a line or
  // border `width` units wide: half of it on the map's screen, plus the map's
  // hit tolerance.
  static float HitReach(const Map& map, float width);

 private:
  void Project();

  std::vector<double> _points;
  std::vector<glm::dvec2> _projected;
  glm::dvec2 _low{0}, _high{0};  // bounds of _projected
  bool _visible = true;
  std::uint64_t _revision = 0;
};

}  // namespace engine::geo
