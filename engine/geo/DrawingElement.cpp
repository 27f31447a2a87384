#include "engine/geo/DrawingElement.h"

#include <stdexcept>
#include <string>

#include "engine/geo/Map.h"

namespace engine::geo {

namespace {
std::vector<double> CheckedPoints(std::vector<double> points) {
  if (points.size() % 2 != 0)
    throw std::invalid_argument("A drawn element needs longitude, latitude pairs; got " +
                                std::to_string(points.size()) + " numbers");
  return points;
}
}  // namespace

DrawingElement::DrawingElement(std::vector<double> points) : _points(CheckedPoints(std::move(points))) {}

void DrawingElement::SetPoints(std::vector<double> points) { _points = CheckedPoints(std::move(points)); }

std::vector<Vector2> DrawingElement::ScreenPoints(const Map& map) const {
  std::vector<Vector2> screen;
  screen.reserve(positionCount());
  for (std::size_t i = 0; i < positionCount(); ++i) screen.push_back(map.ScreenPoint(Position(i)));
  return screen;
}

}  // namespace engine::geo
