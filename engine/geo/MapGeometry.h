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
  explicit MapGeometry(const glm::dvec2& origin = {0.5, 0.5}, double tolerance = 0)
      : _origin(origin), _tolerance(tolerance) {}

  // The projected point (WebMercator::Project) the positions count from.
  const glm::dvec2& origin() const { return _origin; }
  // How far (in projected units) shapes added from now on may stray from
  // their positions: zoomed out, a pixel's worth of corners costs vertices
  // and shows nothing. A shape that fits within it is drawn as a square dot
  // (its width across; a fill's, one pixel) so that it still shows.
  double tolerance() const { return _tolerance; }
  void Clear(const glm::dvec2& origin, double tolerance = 0);

  // An open polyline of projected points, `width` pixels wide, its corners
  // mitred (very sharp ones cut short).
  void AddLine(std::span<const glm::dvec2> projected, float width, const Color& color);
  // The closed outline of every ring of a polygon (see Rings).
  void AddBorder(std::span<const glm::dvec2> projected, float width, const Color& color);
  // The inside of a polygon, holes left open (see Rings).
  void AddFill(std::span<const glm::dvec2> projected, const Color& color);

  // A pin for MapRenderer's pin shader: one quad round the projected point
  // whose offsets carry the pin's radius in z; the shader cuts the disc of
  // that radius and a white ring of kPinRing pixels round it.
  static constexpr float kPinRing = 2;
  void AddPin(const glm::dvec2& projected, float radius, const Color& color);

  // A polygon's positions as flattened from its rings: a ring ends where it
  // comes back to its first position, the next begins after it; an unclosed
  // rest is a ring of its own. The closing repeat is dropped.
  static std::vector<std::vector<glm::dvec2>> Rings(std::span<const glm::dvec2> projected);

  // The fewest of the points, first and last kept, such that none left out
  // lies farther than `tolerance` from the path through those kept
  // (Douglas-Peucker). A closed path ends at its first point again.
  static std::vector<glm::dvec2> Simplify(const std::vector<glm::dvec2>& points, double tolerance, bool closed);

  std::vector<Vector3> positions;
  std::vector<Vector3> offsets;  // pixels, x east, y north
  std::vector<Color> colors;
  std::vector<int> triangles;

 private:
  // Points relative to the origin, north up, without repeats in a row.
  std::vector<glm::dvec2> Local(std::span<const glm::dvec2> projected) const;
  void AddStrip(const std::vector<glm::dvec2>& path, bool closed, float width, const Color& color);
  void AddSquare(const glm::dvec2& local, float side, const Color& color);
  int AddVertex(const glm::dvec2& local, const glm::dvec2& offset, const Color& color);

  glm::dvec2 _origin;
  double _tolerance;
};

}  // namespace engine::geo
