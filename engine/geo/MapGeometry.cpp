/*
 * Turns projected lines, polygons and pins into triangles appended to shared arrays. Positions,
 * offsets and colours grow together, one entry per vertex, and triangles index into them. Clear
 * empties the arrays and sets the origin and tolerance that later shapes use, so it must come
 * before the shapes of a new batch. Lines and borders pass through Local and Simplify to become
 * mitred strips; fills are also split into rings, have their holes joined to the outline and are
 * cut into ears.
 */
#include "engine/geo/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include <glm/geometric.hpp>

namespace engine::geo {

namespace {

// A corner sharper than this keeps a mitre of at most this many half widths.
constexpr double kMiterLimit = 3;

// Positive when b lies to the left of a, counter-clockwise with y north; the winding and ear tests
// rest on this sign.
double Cross(const glm::dvec2& a, const glm::dvec2& b) { return a.x * b.y - a.y * b.x; }
glm::dvec2 LeftNormal(const glm::dvec2& direction) { return {-direction.y, direction.x}; }

// Shoelace sum, positive for a counter-clockwise ring: the corners (0,0), (1,0), (1,1), (0,1) give
// 2 / 2 = 1.
double SignedArea(const std::vector<glm::dvec2>& ring) {
  double area = 0;
  for (std::size_t i = 0, n = ring.size(); i < n; ++i) area += Cross(ring[i], ring[(i + 1) % n]);
  return area / 2;
}

// Inside the counter-clockwise triangle abc or on its edges.
double DistanceToSegment(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b) {
  const glm::dvec2 ab = b - a;
  const double length2 = glm::dot(ab, ab);
  // A segment of no length is measured as a point. Simplify relies on this for closed paths, whose
  // first span starts and ends at the same place.
  const double t = length2 > 0 ? std::clamp(glm::dot(p - a, ab) / length2, 0.0, 1.0) : 0.0;
  return glm::distance(p, a + t * ab);
}

// Tests that p is on or to the left of each edge, which holds only when abc runs
// counter-clockwise.
bool InsideOrOn(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// The outer ring counter-clockwise with every hole joined to it by a seam
// from its nearest corner, holes clockwise: one weakly simple outline.
std::vector<glm::dvec2> JoinHoles(std::vector<std::vector<glm::dvec2>> rings) {
  std::vector<glm::dvec2> outline = std::move(rings.front());
  if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
  for (std::size_t r = 1; r < rings.size(); ++r) {
    std::vector<glm::dvec2>& hole = rings[r];
    if (SignedArea(hole) > 0) std::reverse(hole.begin(), hole.end());
    std::size_t bestOutline = 0, bestHole = 0;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < outline.size(); ++i)
      for (std::size_t j = 0; j < hole.size(); ++j)
        if (double d = glm::distance(outline[i], hole[j]); d < best) best = d, bestOutline = i, bestHole = j;
    std::vector<glm::dvec2> seam;
    // Goes once round the hole and repeats its starting corner, then returns to the outline's
    // corner. With outline O0 to O3 and hole H0 to H2 joined at O1 and H2, the result is O0 O1 H2
    // H0 H1 H2 O1 O2 O3. Later holes may join to corners of earlier ones.
    for (std::size_t k = 0; k <= hole.size(); ++k) seam.push_back(hole[(bestHole + k) % hole.size()]);
    seam.push_back(outline[bestOutline]);
    outline.insert(outline.begin() + static_cast<std::ptrdiff_t>(bestOutline) + 1, seam.begin(), seam.end());
  }
  return outline;
}

// Ear clipping of a counter-clockwise, weakly simple outline. Corners that
// repeat (the ends of a seam) never block an ear of their twin; a corner in
// line with its neighbours covers nothing and is dropped.
std::vector<int> Triangulate(const std::vector<glm::dvec2>& outline) {
  std::vector<int> left(outline.size());
  std::iota(left.begin(), left.end(), 0);
  std::vector<int> triangles;
  std::size_t i = 0, sinceLastEar = 0;
  // A full round without an ear ends the loop, so an outline that crosses itself cannot hang it;
  // the triangles found so far are kept.
  while (left.size() > 3 && sinceLastEar < left.size()) {
    const std::size_t n = left.size();
    const int a = left[(i + n - 1) % n], b = left[i % n], c = left[(i + 1) % n];
    const glm::dvec2 &pa = outline[a], &pb = outline[b], &pc = outline[c];
    const double turn = Cross(pb - pa, pc - pb);
    bool ear = turn >= 0;
    for (std::size_t k = 0; turn > 0 && ear && k < n; ++k) {
      const glm::dvec2& p = outline[left[k]];
      // Compares coordinates, not indices, since both ends of a seam appear twice in the outline.
      if (p != pa && p != pb && p != pc && InsideOrOn(p, pa, pb, pc)) ear = false;
    }
    if (ear) {
      if (turn > 0) triangles.insert(triangles.end(), {a, b, c});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i % n));
      sinceLastEar = 0;
    } else {
      ++i;
      ++sinceLastEar;
    }
    // Erasing the last entry leaves i one past the end; this takes it back to the start.
    i %= left.size();
  }
  if (left.size() == 3 && Cross(outline[left[1]] - outline[left[0]], outline[left[2]] - outline[left[1]]) > 0)
    triangles.insert(triangles.end(), {left[0], left[1], left[2]});
  return triangles;
}

}  // namespace

void MapGeometry::Clear(const glm::dvec2& origin, double tolerance) {
  _origin = origin;
  _tolerance = tolerance;
  positions.clear();
  offsets.clear();
  colors.clear();
  triangles.clear();
}

std::vector<glm::dvec2> MapGeometry::Local(std::span<const glm::dvec2> projected) const {
  std::vector<glm::dvec2> local;
  local.reserve(projected.size());
  for (const glm::dvec2& point : projected) {
    // Subtracted in doubles, before AddVertex narrows to float, so the small differences survive.
    // Repeats are dropped because a segment of no length has no direction for AddStrip to
    // normalise.
    const glm::dvec2 north{point.x - _origin.x, _origin.y - point.y};
    if (local.empty() || local.back() != north) local.push_back(north);
  }
  return local;
}

std::vector<std::vector<glm::dvec2>> MapGeometry::Rings(std::span<const glm::dvec2> projected) {
  std::vector<std::vector<glm::dvec2>> rings;
  std::vector<glm::dvec2> ring;
  for (const glm::dvec2& point : projected) {
    // A, B, C, A, D, E, F, D gives the rings ABC and DEF. The size test keeps a doubled first
    // position from closing a ring of one point.
    if (ring.size() > 1 && point == ring.front()) {
      rings.push_back(std::move(ring));
      ring.clear();
    } else {
      ring.push_back(point);
    }
  }
  if (!ring.empty()) rings.push_back(std::move(ring));
  return rings;
}

std::vector<glm::dvec2> MapGeometry::Simplify(const std::vector<glm::dvec2>& points, double tolerance, bool closed) {
  if (tolerance <= 0 || points.size() < 2 || (points.size() < 3 && !closed)) return points;
  std::vector<glm::dvec2> path = points;
  if (closed) path.push_back(points.front());
  std::vector<bool> keep(path.size(), false);
  keep.front() = keep.back() = true;
  // Spans still to check, kept on a stack instead of recursing. Each is split at its farthest
  // point until no point strays beyond the tolerance.
  std::vector<std::pair<std::size_t, std::size_t>> spans{{0, path.size() - 1}};
  while (!spans.empty()) {
    const auto [a, b] = spans.back();
    spans.pop_back();
    double farthest = tolerance;
    std::size_t at = a;
    for (std::size_t i = a + 1; i < b; ++i)
      if (const double d = DistanceToSegment(path[i], path[a], path[b]); d > farthest) farthest = d, at = i;
    if (at == a) continue;
    keep[at] = true;
    spans.insert(spans.end(), {{a, at}, {at, b}});
  }
  std::vector<glm::dvec2> kept;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (keep[i] && (kept.empty() || kept.back() != path[i])) kept.push_back(path[i]);
  // A closed path that lies wholly within the tolerance is left with one point, which callers take
  // as the sign to draw a dot.
  if (closed && kept.size() > 1) kept.pop_back();  // the first again
  return kept;
}

int MapGeometry::AddVertex(const glm::dvec2& local, const glm::dvec2& offset, const Color& color) {
  positions.emplace_back(static_cast<float>(local.x), static_cast<float>(local.y), 0.0f);
  offsets.emplace_back(static_cast<float>(offset.x), static_cast<float>(offset.y), 0.0f);
  colors.push_back(color);
  return static_cast<int>(positions.size()) - 1;
}

// All four corners share one position and differ only in their pixel offsets, so the square keeps
// its size at any zoom.
void MapGeometry::AddSquare(const glm::dvec2& local, float side, const Color& color) {
  const double half = side / 2.0;
  const int first = AddVertex(local, {-half, -half}, color);
  AddVertex(local, {-half, half}, color);
  AddVertex(local, {half, half}, color);
  AddVertex(local, {half, -half}, color);
  triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void MapGeometry::AddStrip(const std::vector<glm::dvec2>& path, bool closed, float width, const Color& color) {
  if (path.size() < 2 || width <= 0 || color.a <= 0) return;
  const std::vector<glm::dvec2> points = Simplify(path, _tolerance, closed);
  const std::size_t n = points.size();
  if (n < 2) return AddSquare(points.front(), width, color);
  const double half = width / 2.0;
  auto normalOf = [&](std::size_t from) {  // of the segment from point `from` to the next
    return LeftNormal(glm::normalize(points[(from + 1) % n] - points[from]));
  };
  const int first = static_cast<int>(positions.size());
  for (std::size_t i = 0; i < n; ++i) {
    const bool start = i == 0 && !closed, end = i == n - 1 && !closed;
    // The ends of an open line have one segment, so its normal serves for both sides and the end
    // is cut square.
    const glm::dvec2 before = start ? normalOf(0) : normalOf((i + n - 1) % n);
    const glm::dvec2 after = end ? before : normalOf(i);
    glm::dvec2 miter = before + after;
    const double length = glm::length(miter);
    // Turning straight back, the mitre has no direction: use the segment's normal.
    miter = length < 1e-9 ? before : miter / length;
    // One over the cosine of half the turn keeps the strip's width constant round a corner: a
    // right angle gives about 1.41. The limit takes effect once the turn passes about 141 degrees.
    const double stretch = std::min(1.0 / std::max(glm::dot(miter, before), 1e-9), kMiterLimit);
    const glm::dvec2 offset = miter * (half * stretch);
    AddVertex(points[i], offset, color);
    AddVertex(points[i], -offset, color);
  }
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t s = 0; s < segments; ++s) {
    // Point s owns vertices 2s on the left and 2s + 1 on the right. In a closed strip the modulo
    // leads the last segment back to the first pair.
    const int a = first + static_cast<int>(2 * s), b = first + static_cast<int>(2 * ((s + 1) % n));
    triangles.insert(triangles.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
}

void MapGeometry::AddLine(std::span<const glm::dvec2> projected, float width, const Color& color) {
  AddStrip(Local(projected), false, width, color);
}

void MapGeometry::AddBorder(std::span<const glm::dvec2> projected, float width, const Color& color) {
  for (const auto& ring : Rings(projected)) AddStrip(Local(ring), true, width, color);
}

void MapGeometry::AddPin(const glm::dvec2& projected, float radius, const Color& color) {
  if (radius <= 0) return;
  const glm::dvec2 centre = Local(std::span(&projected, 1)).front();
  // The quad must also hold the ring: a radius of 6 gives corner offsets of 8 and a z of 6.
  const float half = radius + kPinRing;
  const int first = static_cast<int>(positions.size());
  for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(1, -1)}) {
    positions.emplace_back(static_cast<float>(centre.x), static_cast<float>(centre.y), 0.0f);
    offsets.emplace_back(corner * half, radius);
    colors.push_back(color);
  }
  triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void MapGeometry::AddFill(std::span<const glm::dvec2> projected, const Color& color) {
  if (color.a <= 0) return;
  std::vector<std::vector<glm::dvec2>> rings;
  for (const auto& ring : Rings(projected)) {
    const auto local = Local(ring);
    if (local.size() < 3) continue;
    auto kept = Simplify(local, _tolerance, true);
    if (kept.size() >= 3) {
      rings.push_back(std::move(kept));
    } else if (rings.empty()) {  // the outline itself is within the tolerance
      // Ends the whole fill, so that no hole is then taken for the outline.
      return AddSquare(kept.front(), 1, color);
    }
  }
  if (rings.empty()) return;
  const std::vector<glm::dvec2> outline = JoinHoles(std::move(rings));
  const int first = static_cast<int>(positions.size());
  // Without pixel offsets the fill scales with the map. Triangulate counts from 0, so its indices
  // are shifted past the vertices already stored.
  for (const glm::dvec2& point : outline) AddVertex(point, {0, 0}, color);
  for (int index : Triangulate(outline)) triangles.push_back(first + index);
}

}  // namespace engine::geo
