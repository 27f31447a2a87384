// The map's view-independent shapes: widths in pixels at any zoom, mitred
// corners, rings of a flattened polygon, fills that leave holes open, and
// shapes simplified to a tolerance with what fits in it kept as a dot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/geo/MapGeometry.h"

namespace {

using engine::Color;
using engine::geo::MapGeometry;
using glm::dvec2;

// The middle of the projected unit square. Every geometry here is built about it, so stored
// positions come out as small numbers near 0.
constexpr dvec2 kOrigin{0.5, 0.5};

// Projected points from local ones (x east, y north, about the origin).
std::vector<dvec2> Projected(std::initializer_list<dvec2> local) {
  std::vector<dvec2> projected;
  // Projected y grows southwards, so north is subtracted: local {0, 1} becomes {0.5, -0.5}.
  for (const dvec2& point : local) projected.push_back({kOrigin.x + point.x, kOrigin.y - point.y});
  return projected;
}

// Sums the triangles' areas from their positions alone, without the pixel offsets. Each area
// counts as positive whatever its winding, so triangles that overlap or cover a hole push the sum
// above the polygon's true area instead of cancelling out.
double FilledArea(const MapGeometry& geometry) {
  double area = 0;
  for (std::size_t t = 0; t < geometry.triangles.size(); t += 3) {
    const auto& a = geometry.positions[geometry.triangles[t]];
    const auto& b = geometry.positions[geometry.triangles[t + 1]];
    const auto& c = geometry.positions[geometry.triangles[t + 2]];
    area += std::abs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

TEST(MapGeometryTest, ALineIsWidenedByPixelOffsetsAndMitredAtItsCorners) {
  MapGeometry geometry(kOrigin);
  // East 1, then north 1: a right angle.
  geometry.AddLine(Projected({{0, 0}, {1e-3, 0}, {1e-3, 1e-3}}), 4, Color::red());
  // Two vertices for each of the three points, at one shared position and told apart by their
  // offsets: 0 and 1 at the start, 2 and 3 at the corner, 4 and 5 at the end.
  ASSERT_EQ(geometry.positions.size(), 6u);
  EXPECT_EQ(geometry.triangles.size(), 12u) << "two segments of two triangles";
  EXPECT_FLOAT_EQ(geometry.positions[2].x, 1e-3f);
  EXPECT_FLOAT_EQ(geometry.positions[2].y, 0);
  // The start is offset straight across the line, half the width either side.
  EXPECT_NEAR(geometry.offsets[0].x, 0, 1e-6);
  // The even vertex lies left of the direction of travel. This line runs east, so left is north,
  // and half of the width of 4 is 2.
  EXPECT_NEAR(geometry.offsets[0].y, 2, 1e-6);
  EXPECT_NEAR(geometry.offsets[1].y, -2, 1e-6);
  // The corner's mitre reaches both edges' corner: 2 px across each way.
  EXPECT_NEAR(geometry.offsets[2].x, -2, 1e-5);
  // The mitre runs along the diagonal and is longer than half the width, about 2.83 against 2, so
  // that both segments keep their full 4 px up to the corner.
  EXPECT_NEAR(geometry.offsets[2].y, 2, 1e-5);
  EXPECT_EQ(geometry.colors[5], Color::red());
}

TEST(MapGeometryTest, NothingIsBuiltForWhatCannotShow) {
  struct Case {
    const char* what;
    std::vector<dvec2> points;
    float width;
    Color color;
  };
  const Case cases[] = {
      {"one position", Projected({{0, 0}}), 3, Color::red()},
      {"one position repeated", Projected({{0, 0}, {0, 0}}), 3, Color::red()},
      {"no width", Projected({{0, 0}, {1e-3, 0}}), 0, Color::red()},
      {"a clear colour", Projected({{0, 0}, {1e-3, 0}}), 3, Color::clear()},
  };
  for (const Case& c : cases) {
    MapGeometry geometry(kOrigin);
    // Line and border go into the same geometry, so one check afterwards covers both.
    geometry.AddLine(c.points, c.width, c.color);
    geometry.AddBorder(c.points, c.width, c.color);
    EXPECT_TRUE(geometry.triangles.empty()) << c.what;
  }
}

TEST(MapGeometryTest, APolygonsRingsEndWhereTheyComeBackToTheirStart) {
  // An outline and a hole, flattened as GeoJSON polygons are, and an unclosed rest.
  const auto points = Projected({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {1, 2}, {2, 2}, {1, 1}, {5, 5}, {6, 5}});
  // A ring ends at the point equal to its first, and that repeat is dropped: five points give 4
  // corners, the next four give 3, and the last two, which never return to {5, 5}, stay a ring of
  // 2.
  const auto rings = MapGeometry::Rings(points);
  ASSERT_EQ(rings.size(), 3u);
  EXPECT_EQ(rings[0].size(), 4u);
  EXPECT_EQ(rings[1].size(), 3u);
  EXPECT_EQ(rings[2].size(), 2u);

  MapGeometry geometry(kOrigin);
  // The first 9 points are the two closed rings; the unclosed rest is left out.
  geometry.AddBorder(std::span(points).first(9), 2, Color::black());
  EXPECT_EQ(geometry.positions.size(), 2u * (4 + 3)) << "each ring closed on itself, no seam between them";
  // Each ring has as many sides as corners, the closing side included: 7 sides of two triangles
  // make 42 indices.
  EXPECT_EQ(geometry.triangles.size(), 6u * (4 + 3));
}

TEST(MapGeometryTest, AFillCoversTheInsideAndLeavesHolesOpen) {
  struct Case {
    const char* what;
    std::vector<dvec2> points;
    double area;
  };
  // The areas come from plain arithmetic: the L is 3 + 2 = 5, the square with a hole 16 - 1 = 15,
  // and the one with two holes 24 - 1 - 2 = 21. Outlines appear in both windings and with or
  // without the closing point, because neither may change the result.
  const Case cases[] = {
      {"a square, counter-clockwise", Projected({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}), 4},
      {"a square, clockwise", Projected({{0, 0}, {0, 2}, {2, 2}, {2, 0}}), 4},
      {"an L (concave)", Projected({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}), 5},
      {"a square with a hole", Projected({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}}), 15},
      {"a hole wound like its outline",
       Projected({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}), 15},
      {"two holes",
       Projected({{0, 0}, {6, 0}, {6, 4}, {0, 4}, {0, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {4, 1}, {5, 1}, {5, 3},
                  {4, 3}, {4, 1}}),
       21},
      {"two positions", Projected({{0, 0}, {1, 1}}), 0},
  };
  for (const Case& c : cases) {
    MapGeometry geometry(kOrigin);
    geometry.AddFill(c.points, Color::green());
    EXPECT_NEAR(FilledArea(geometry), c.area, 1e-9) << c.what;
    for (const auto& offset : geometry.offsets) EXPECT_EQ(offset, engine::Vector3(0)) << c.what << ": fills do not widen";
  }
}

// The path must hold at least one point, since it is indexed and its size is used as a divisor. A
// closed path gains the segment from its last point back to its first.
double DistanceToPath(const dvec2& p, const std::vector<dvec2>& path, bool closed) {
  double nearest = INFINITY;
  const std::size_t segments = closed ? path.size() : path.size() - 1;
  // An open path of one point has no segments, so the loop is made to run once and measures to
  // that point.
  for (std::size_t i = 0; i < std::max<std::size_t>(segments, 1); ++i) {
    const dvec2 a = path[i], b = path[(i + 1) % path.size()], ab = b - a;
    // Clamping keeps the nearest spot on the segment, not on the endless line through it. A
    // segment of no length takes its start, because 0 / 0 would give NaN, which std::min passes
    // over, leaving the distance infinite.
    const double t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0, 1.0) : 0.0;
    nearest = std::min(nearest, glm::distance(p, a + t * ab));
  }
  return nearest;
}

std::vector<dvec2> RandomWalk(int steps) {
  // The fixed seed repeats the same walk on every run, and a shorter walk is the beginning of a
  // longer one.
  std::mt19937 random(3);
  std::uniform_real_distribution<double> step(-1, 1);
  std::vector<dvec2> walk{{0, 0}};
  for (int i = 1; i < steps; ++i) walk.push_back(walk.back() + dvec2(step(random), step(random)));
  return walk;
}

// The first corner is not repeated at the end, so the path has to be treated as closed.
std::vector<dvec2> Circle(double radius, int corners) {
  std::vector<dvec2> circle;
  for (int i = 0; i < corners; ++i)
    circle.push_back(radius * dvec2(std::cos(2 * M_PI * i / corners), std::sin(2 * M_PI * i / corners)));
  return circle;
}

TEST(MapGeometryTest, ASimplifiedPathKeepsItsEndsAndStaysWithinTheTolerance) {
  struct Case {
    const char* what;
    std::vector<dvec2> points;
    double tolerance;
    bool closed;
    // An upper bound, not an exact count. A chord of the circle of radius 20 may stray 0.5 from
    // its arc, which takes about 15 corners, so 24 leaves room. The circle of radius 0.2 is at
    // most 0.4 across, under its tolerance, and shrinks to one point.
    std::size_t mostKept;
  };
  const Case cases[] = {
      {"a wandering line", RandomWalk(200), 1.5, false, 120},
      {"a straight line of many positions", {{0, 0}, {1, 0.01}, {2, 0}, {3, -0.01}, {4, 0}}, 0.1, false, 2},
      {"a circle of a hundred corners", Circle(20, 100), 0.5, true, 24},
      {"a circle within the tolerance", Circle(0.2, 12), 0.5, true, 1},
      {"no tolerance", RandomWalk(50), 0, false, 50},
  };
  for (const Case& c : cases) {
    const auto kept = MapGeometry::Simplify(c.points, c.tolerance, c.closed);
    EXPECT_LE(kept.size(), c.mostKept) << c.what;
    // Must stop the case here, as front() and DistanceToPath need a point.
    ASSERT_FALSE(kept.empty()) << c.what;
    EXPECT_EQ(kept.front(), c.points.front()) << c.what;
    // A closed path returns to its first point anyway, so its last one may be dropped.
    if (!c.closed) {
      EXPECT_EQ(kept.back(), c.points.back()) << c.what;
    }
    // Kept in order, and none left out strays farther than the tolerance.
    auto next = c.points.begin();
    for (const dvec2& point : kept) {
      // Each search goes on from the previous match, so a point out of order is not found and
      // reaches the end.
      next = std::find(next, c.points.end(), point);
      ASSERT_NE(next, c.points.end()) << c.what << ": a kept point is one of the path's, in order";
    }
    for (const dvec2& point : c.points)
      EXPECT_LE(DistanceToPath(point, kept, c.closed), c.tolerance + 1e-12) << c.what;
  }
}

TEST(MapGeometryTest, AShapeWithinTheToleranceIsASquareDotOfItsWidth) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, because the lambdas below capture nothing.
    void (*add)(MapGeometry&, const std::vector<dvec2>&);
    float side;
  };
  const Case cases[] = {
      {"a line", [](MapGeometry& g, const std::vector<dvec2>& p) { g.AddLine(p, 3, Color::red()); }, 3},
      {"a border", [](MapGeometry& g, const std::vector<dvec2>& p) { g.AddBorder(p, 2, Color::red()); }, 2},
      {"a fill", [](MapGeometry& g, const std::vector<dvec2>& p) { g.AddFill(p, Color::red()); }, 1},
  };
  // The diagonal is about 1.4e-7, well inside the tolerance of 1e-6 given below.
  const auto tiny = Projected({{0, 0}, {1e-7, 0}, {1e-7, 1e-7}, {0, 1e-7}, {0, 0}});
  for (const Case& c : cases) {
    MapGeometry geometry(kOrigin, 1e-6);
    c.add(geometry, tiny);
    // The dot is one position repeated four times, with offsets of half its side: a line of width
    // 3 gives 1.5 px each way. The dot thus keeps its size on screen at any zoom.
    ASSERT_EQ(geometry.positions.size(), 4u) << c.what;
    EXPECT_EQ(geometry.triangles.size(), 6u) << c.what;
    EXPECT_NEAR(FilledArea(geometry), 0, 1e-12) << c.what << ": all at one place";
    for (const auto& offset : geometry.offsets) {
      EXPECT_FLOAT_EQ(std::abs(offset.x), c.side / 2) << c.what;
      EXPECT_FLOAT_EQ(std::abs(offset.y), c.side / 2) << c.what;
    }

    MapGeometry exact(kOrigin);
    c.add(exact, tiny);
    EXPECT_NE(exact.positions, geometry.positions) << c.what << ": without a tolerance the shape keeps its corners";
  }
}

}  // namespace
