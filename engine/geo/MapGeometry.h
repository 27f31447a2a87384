#pragma once
// The triangles of the map's drawn lines and polygons, in a form that does
// not depend on the view, so that a pan or a zoom changes only a matrix and
// never the vertex data. Each vertex lies at its projected position less an
// origin (32-bit floats keep their precision near it), with y turned to point
// north as the screen's does, and carries an offset in screen pixels that
// widens a line to its width at any zoom.
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine::geo {

class MapGeometry {
 public:
  explicit MapGeometry(const glm::dvec2& origin = {0.5, 0.5}) : _origin(origin) {}

  // The projected point (WebMercator::Project) the positions count from.
  const glm::dvec2& origin() const { return _origin; }
  void Clear(const glm::dvec2& origin);

  // An open polyline of projected points, `width` pixels wide, its corners
  // mitred (very sharp ones cut short).
  void AddLine(std::span<const glm::dvec2> projected, float width, const Color& color);
  // The closed outline of every ring of a polygon (see Rings).
  void AddBorder(std::span<const glm::dvec2> projected, float width, const Color& color);
  // The inside of a polygon, holes left open (see Rings).
  void AddFill(std::span<const glm::dvec2> projected, const Color& color);

  // A round dot of `radius` pixels at any zoom, centred on the projected point.
  void AddDot(const glm::dvec2& projected, float radius, const Color& color);

  // A polygon's positions as flattened from its rings: a ring ends where it
  // comes back to its first position, the next begins after it; an unclosed
  // rest is a ring of its own. The closing repeat is dropped.
  static std::vector<std::vector<glm::dvec2>> Rings(std::span<const glm::dvec2> projected);

  std::vector<Vector3> positions;
  std::vector<Vector3> offsets;  // pixels, x east, y north
  std::vector<Color> colors;
  std::vector<int> triangles;

 private:
  // Points relative to the origin, north up, without repeats in a row.
  std::vector<glm::dvec2> Local(std::span<const glm::dvec2> projected) const;
  void AddStrip(const std::vector<glm::dvec2>& points, bool closed, float width, const Color& color);
  int AddVertex(const glm::dvec2& local, const glm::dvec2& offset, const Color& color);

  glm::dvec2 _origin;
};

}  // namespace engine::geo
