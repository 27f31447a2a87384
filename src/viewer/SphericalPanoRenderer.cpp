/*
 * Wraps one picture around the viewpoint on a sphere seen from inside, and converts between
 * texture points, angles and world points. The factories throw on values out of range, while the
 * setters for quality, radius and segments clamp them and call UpdateMesh. CreateMesh lets the
 * base go first, then one of two builders computes vertices, triangles and uv and passes them to
 * Give, which fills both the visible mesh and the collider. The angle conversions work from the
 * viewpoint's north and do not read _uv.
 */
#include "src/viewer/SphericalPanoRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "src/viewer/Pano.h"

namespace tavrel::renderers {

using engine::Mathf::Deg2Rad;
using engine::Mathf::Rad2Deg;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

void CheckRadius(float radius) {
  if (radius < SphericalPanoRenderer::minRadius)
    throw std::invalid_argument("The radius must be greater than or equal to 0.001.");
}

float Wrap360(float degrees) { return engine::Mathf::Repeat(degrees, 360); }

// The mesh takes its geometry; the collider a copy of it.
void Give(engine::Mesh& mesh, engine::MeshCollider& collider, std::vector<Vector3> vertices, std::vector<int> triangles,
          std::vector<Vector2> uv) {
  // Normals point at the centre, which holds only because the vertices lie around the local
  // origin. They must be computed before the vertices are moved into the mesh.
  std::vector<Vector3> normals;
  normals.reserve(vertices.size());
  for (const Vector3& vertex : vertices) normals.push_back(glm::normalize(-vertex));
  mesh.SetVertices(std::move(vertices));
  mesh.SetTriangles(std::move(triangles), 0);
  mesh.SetUV(std::move(uv));
  mesh.SetNormals(std::move(normals));
  mesh.RecalculateBounds();
  engine::World& world = collider.world();
  // The collider has a mesh of its own, so the one from an earlier build is destroyed here;
  // otherwise each rebuild would leave another copy in the world.
  if (engine::Mesh* previous = collider.sharedMesh()) world.DestroyImmediate(*previous);
  collider.SetSharedMesh(world.Own(std::make_unique<engine::Mesh>(mesh)));
}

}  // namespace

SphericalPanoRenderer& SphericalPanoRenderer::CreateSphere(engine::Texture* texture, float radius, int segments,
                                                           engine::World& world) {
  // Both arguments are checked before the instance is created, so a throw leaves no half-set
  // object in the world.
  CheckRadius(radius);
  if (segments < minSegments) throw std::invalid_argument("The segments must be greater than or equal to 4.");
  SphericalPanoRenderer& renderer = CreatePanoInstance(world);
  renderer._texture = texture;
  renderer._meshType = MeshType::sphere;
  renderer._radius = radius;
  renderer._segments = segments;
  return renderer;
}

SphericalPanoRenderer& SphericalPanoRenderer::CreateIcosahedron(engine::Texture* texture, float radius, int quality,
                                                                engine::World& world) {
  CheckRadius(radius);
  if (quality < 0 || quality > maxQuality) throw std::invalid_argument("The quality must be in range from 0 to 4.");
  SphericalPanoRenderer& renderer = CreatePanoInstance(world);
  renderer._texture = texture;
  renderer._radius = radius;
  renderer._meshType = MeshType::icosahedron;
  renderer._quality = quality;
  return renderer;
}

void SphericalPanoRenderer::SetQuality(int quality) {
  // Clamping comes before the comparison: at quality 4, a request for 9 becomes 4 and causes no
  // rebuild.
  quality = std::clamp(quality, 0, maxQuality);
  if (quality == _quality) return;
  _quality = quality;
  UpdateMesh();
}

void SphericalPanoRenderer::SetRadius(float radius) {
  radius = std::max(radius, minRadius);
  if (radius == _radius) return;
  _radius = radius;
  UpdateMesh();
}

void SphericalPanoRenderer::SetSegments(int segments) {
  segments = std::max(segments, minSegments);
  if (segments == _segments) return;
  _segments = segments;
  UpdateMesh();
}

void SphericalPanoRenderer::SetUV(const RectUV& uv) {
  // Unlike the other setters this one does not compare, so setting the same rectangle again still
  // calls UpdateMesh.
  _uv = uv;
  UpdateMesh();
}

bool SphericalPanoRenderer::ValidateFields() {
  if (_radius < minRadius) return false;
  // Only the setting used by the chosen mesh type counts: a grid sphere passes whatever its
  // quality is.
  return _meshType == MeshType::sphere ? _segments >= minSegments : _quality >= 0 && _quality <= maxQuality;
}

bool SphericalPanoRenderer::CreateMesh() {
  if (!SingleTexturePanoRenderer::CreateMesh()) return false;
  if (_meshType == MeshType::sphere) {
    BuildGridSphere();
  } else {
    BuildIcosahedron();
  }
  return true;
}

// Row 0 is the top pole, row N the bottom one; with the full rectangle the
// seam (u 0 and 1) lies at local pan 180 and u 0.5 at pan 0.
void SphericalPanoRenderer::BuildGridSphere() {
  // The grid has n + 1 points each way, because the first and last columns share positions but
  // need different u values. With n = 64 that is 4225 vertices and 24576 triangle indexes.
  const int n = _segments;
  const float r = _radius;
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  vertices.reserve(static_cast<std::size_t>(n + 1) * (n + 1));
  uv.reserve(vertices.capacity());
  for (int i = 0; i <= n; ++i) {
    const float theta = 180.0f * i / n * Deg2Rad;
    for (int j = 0; j <= n; ++j) {
      // The added 90 degrees puts the first column behind the viewer. At j = n / 2, phi is 270 and
      // the equator point is (0, 0, r), the direction of local pan 0.
      const float phi = (360.0f * j / n + 90) * Deg2Rad;
      vertices.emplace_back(r * std::sin(theta) * std::cos(phi), r * std::cos(theta),
                            -r * std::sin(theta) * std::sin(phi));
      uv.emplace_back(_uv.left + _uv.width() * j / n, _uv.top - _uv.height() * i / n);
    }
  }
  std::vector<int> triangles;
  triangles.reserve(static_cast<std::size_t>(6) * n * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // k is the cell's corner in row i, and k + n + 1 the one below it in the next row. With n =
      // 4, i = 1 and j = 2, k is 7 and the triangles are 7, 8, 12 and 8, 13, 12.
      const int k = i * (n + 1) + j;
      triangles.insert(triangles.end(), {k, k + 1, k + n + 1, k + 1, k + n + 2, k + n + 1});
    }
  Give(*mesh(), *meshCollider(), std::move(vertices), std::move(triangles), std::move(uv));
}

void SphericalPanoRenderer::BuildIcosahedron() {
  const float r = _radius;
  // The golden ratio: with it the twelve points below are the corners of a regular icosahedron,
  // which are then pushed out to the radius.
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<Vector3> vertices = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (Vector3& vertex : vertices) vertex = glm::normalize(vertex) * r;
  std::vector<int> triangles = {0, 11, 5, 0, 5, 1,  0, 1, 7,  0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,
                                11, 10, 2, 10, 7, 6, 7, 1, 8, 3, 9, 4, 3, 4, 2,  3, 2, 6, 3, 6, 8,
                                3, 8, 9,  4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
  // Each pass cuts every triangle into four, so the 20 faces become 320 at quality 2 and 5120 at
  // quality 4.
  for (int pass = 0; pass < _quality; ++pass) {
    std::map<std::int64_t, int> midpoints;  // edge (smaller + larger x 65536) to its new vertex
    auto midpoint = [&](int a, int b) {
      // Ordering the two ends lets both triangles that share an edge find the same midpoint; the
      // edge 3 to 7 has the key 458755 from either side. The keys stay unique because even quality
      // 4 makes only 2562 vertices, far below 65536.
      const std::int64_t key = std::min(a, b) + std::int64_t{std::max(a, b)} * 65536;
      auto [found, added] = midpoints.try_emplace(key, static_cast<int>(vertices.size()));
      if (added) vertices.push_back(glm::normalize((vertices[a] + vertices[b]) / 2.0f) * r);
      return found->second;
    };
    std::vector<int> divided;
    divided.reserve(triangles.size() * 4);
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
      const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
      const int ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
      // Three corner triangles and the middle one, all keeping the winding of the triangle they
      // came from.
      divided.insert(divided.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    triangles = std::move(divided);
  }
  std::vector<Vector2> uv;
  uv.reserve(vertices.size());
  for (Vector3& vertex : vertices) {
    const Vector3 n = glm::normalize(vertex);
    vertex = n * r;
    const float a = std::atan2(n.z, n.x) * Rad2Deg;
    // Turning the point about the vertical axis by its own angle brings it into the x-y plane with
    // x not negative, so e below is its latitude, from -90 to 90.
    const Vector3 q = Quaternion::AngleAxis(a, {0, 1, 0}) * n;
    const float e = std::atan2(q.y, q.x) * Rad2Deg;
    // With the full rectangle, straight ahead has a = 90, which gives -0.5 and, after the floor
    // step, u = 0.5, the same as in the grid sphere.
    float u = (a + 90) / -360 * _uv.width() + _uv.left;
    u -= std::floor(u);
    uv.emplace_back(u, _uv.bottom + (e / 180 + 0.5f) * _uv.height());
  }
  // Triangles across the seam take a copy of their smaller-u vertex moved by
  // a whole turn, so the texture does not run back across the picture.
  std::map<int, int> seamCopies;
  auto copyOf = [&](int vertex) {
    // Each vertex is copied at most once, and positions and uv grow together so that the index
    // fits both. The copies have u of 1 or more, which shows the right part of the picture only if
    // the texture repeats horizontally.
    auto [found, added] = seamCopies.try_emplace(vertex, static_cast<int>(vertices.size()));
    if (added) {
      vertices.push_back(vertices[vertex]);
      uv.emplace_back(uv[vertex].x + 1, uv[vertex].y);
    }
    return found->second;
  };
  for (std::size_t i = 0; i < triangles.size(); i += 3) {
    const int corners[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
    // The corners and their u values are read before any is replaced, so a corner picked by two of
    // the checks gets the same copy twice, not a second turn. With u of 0.95, 0.05 and 0.02, the
    // last two corners move to 1.05 and 1.02.
    const float u[3] = {uv[corners[0]].x, uv[corners[1]].x, uv[corners[2]].x};
    auto mend = [&](int a, int b) {
      if (std::abs(u[a] - u[b]) <= 0.5f) return;
      const int smaller = u[a] < u[b] ? a : b;
      triangles[i + smaller] = copyOf(corners[smaller]);
    };
    mend(0, 1);
    mend(0, 2);
    mend(1, 2);
  }
  // The length is a multiple of three, so triples stay together and only their order and winding
  // flip: 0, 11, 5 becomes 5, 11, 0.
  std::reverse(triangles.begin(), triangles.end());  // facing the centre
  Give(*mesh(), *meshCollider(), std::move(vertices), std::move(triangles), std::move(uv));
}

float SphericalPanoRenderer::northPan() const {
  const Pano* viewpoint = pano();
  return viewpoint ? viewpoint->northPan() : 0;
}

Vector2 SphericalPanoRenderer::GetUV(float pan, float tilt) const {
  // With north 0, pan 0 gives u 0.5 and pan 180 wraps to u 0; with north 30, pan 0 gives 210 /
  // 360, about 0.583.
  return {Wrap360(northPan() + pan + 180) / 360, (std::clamp(tilt, -90.0f, 90.0f) + 90) / 180};
}

bool SphericalPanoRenderer::GetPanTiltByUV(const Vector2& uv, float& pan, float& tilt) const {
  // North is subtracted after the wrap, so the pan can be negative: u 0.5 with north 30 gives -30.
  pan = Wrap360((uv.x - 0.5f) * 360) - northPan();
  tilt = uv.y * 180 - 90;
  return true;
}

Vector3 SphericalPanoRenderer::GetWorldPosition(float pan, float tilt) const {
  // The point is placed on the unturned sphere first, then the object's rotation and position are
  // applied; its scale is not.
  return transform().rotation() * (Quaternion::Euler(-tilt, northPan() + pan, 0) * Vector3(0, 0, _radius)) +
         transform().position();
}

}  // namespace tavrel::renderers

using tavrel::renderers::SphericalPanoRenderer;
using SphericalBase = tavrel::renderers::SingleTexturePanoRenderer<SphericalPanoRenderer>;
REFLECT_ENUM(SphericalPanoRenderer::MeshType, sphere, icosahedron);
REFLECT_CLASS_NAMED(SphericalBase, "SingleTexturePanoRenderer<SphericalPanoRenderer>", tavrel::renderers::PanoRenderer)
    .field("_texture", &SphericalBase::_texture);
// Quality, radius and segments are registered twice: the fields reach the members directly, the
// properties go through the clamping setters.
REFLECT_CLASS(SphericalPanoRenderer, SphericalBase)
    .field("_meshType", &SphericalPanoRenderer::_meshType)
    .field("_quality", &SphericalPanoRenderer::_quality)
    .field("_radius", &SphericalPanoRenderer::_radius)
    .field("_segments", &SphericalPanoRenderer::_segments)
    .field("_uv", &SphericalPanoRenderer::_uv)
    .property("quality", &SphericalPanoRenderer::quality, &SphericalPanoRenderer::SetQuality)
    .property("radius", &SphericalPanoRenderer::radius, &SphericalPanoRenderer::SetRadius)
    .property("segments", &SphericalPanoRenderer::segments, &SphericalPanoRenderer::SetSegments);
