/*
 * Validates a flat position list, projects it once and keeps its bounds, so a new view costs only
 * the map's screen conversion. The constructor and SetPoints share that path. Derived hit tests
 * get their reach from HitReach, pass it to MayHit as the margin, and measure against ScreenPoints
 * only if that succeeds.
 */
#include "engine/geo/DrawingElement.h"

#include <stdexcept>
#include <string>

#include <glm/common.hpp>

#include "engine/geo/Map.h"
#include "engine/geo/WebMercator.h"
#include "engine/render/Screen.h"

namespace engine::geo {

namespace {
std::vector<double> CheckedPoints(std::vector<double> points) {
  if (points.size() % 2 != 0)
    throw std::invalid_argument("A drawn element needs longitude, latitude pairs; got " +
                                std::to_string(points.size()) + " numbers");
  return points;
}
}  // namespace

DrawingElement::DrawingElement(std::vector<double> points) : _points(CheckedPoints(std::move(points))) { Project(); }

void DrawingElement::SetPoints(std::vector<double> points) {
  // CheckedPoints throws before the assignment, so a rejected list leaves the old positions,
  // projection and revision untouched.
  _points = CheckedPoints(std::move(points));
  Project();
  Changed();
}

void DrawingElement::Project() {
  _projected.clear();
  _projected.reserve(positionCount());
  for (std::size_t i = 0; i < positionCount(); ++i) _projected.push_back(WebMercator::Project(Position(i)));
  // Starting from the first point keeps the origin from stretching the bounds.
  _low = _high = _projected.empty() ? glm::dvec2(0) : _projected[0];
  for (const glm::dvec2& point : _projected) {
    _low = glm::min(_low, point);
    _high = glm::max(_high, point);
  }
}

std::vector<Vector2> DrawingElement::ScreenPoints(const Map& map) const {
  std::vector<Vector2> screen;
  screen.reserve(_projected.size());
  for (const glm::dvec2& point : _projected) screen.push_back(map.ScreenPointOfProjected(point));
  return screen;
}

bool DrawingElement::MayHit(const Map& map, const Vector2& screen, float margin) const {
  if (_projected.empty()) return false;
  // Each corner goes to the copy of the world nearest the centre; an element
  // whose corners land on different copies is tested in full.
  if (_high.x - _low.x >= 0.5) return true;
  // Projected y grows southwards but screen y grows upwards, so _low becomes the north-west corner
  // with the larger screen y.
  const Vector2 northWest = map.ScreenPointOfProjected(_low);
  const Vector2 southEast = map.ScreenPointOfProjected(_high);
  if (northWest.x > southEast.x) return true;
  return screen.x >= northWest.x - margin && screen.x <= southEast.x + margin && screen.y <= northWest.y + margin &&
         screen.y >= southEast.y - margin;
}

float DrawingElement::HitReach(const Map& map, float width) {
  // Width 4 at pixel ratio 2 reaches 4 pixels, plus the tolerance.
  return width / 2 * Screen::Of(map.world()).devicePixelRatio() + map.hitTolerance;
}

}  // namespace engine::geo
