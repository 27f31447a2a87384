/*
 * Builds the box mesh that the cube renderers draw and hit-test, and finds where a view ray leaves
 * that box. Vertices, triangle indices and UVs are tied by position: entry 4f + k belongs to
 * corner k of face f, so replacement triangles or UVs must keep that order. Build writes them to
 * the drawn mesh before copying it for the collider, while WorldPosition turns angles into a
 * direction for BoxExit.
 */
#include "src/viewer/CubePanoRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/World.h"

namespace tavrel::renderers::cube {

using engine::Vector2;
using engine::Vector3;

std::vector<Vector3> Vertices(const Vector3& size) {
  const float x = size.x / 2, y = size.y / 2, z = size.z / 2;
  return {
      {-x, y, -z}, {x, y, -z},  {x, y, z},    {-x, y, z},    // 0 top
      {-x, y, z},  {x, y, z},   {x, -y, z},   {-x, -y, z},   // 1 front
      {-x, y, -z}, {-x, y, z},  {-x, -y, z},  {-x, -y, -z},  // 2 left
      {x, y, -z},  {-x, y, -z}, {-x, -y, -z}, {x, -y, -z},   // 3 back
      {x, y, z},   {x, y, -z},  {x, -y, -z},  {x, -y, z},    // 4 right
      {-x, -y, z}, {x, -y, z},  {x, -y, -z},  {-x, -y, -z},  // 5 bottom
  };
}

std::vector<std::vector<int>> SingleSubMeshTriangles() {
  std::vector<int> indices;
  // Face 1, for example, has b = 4 and yields 4, 5, 6 and 4, 6, 7.
  for (int b = 0; b < 24; b += 4) indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  return {indices};
}

std::vector<Vector2> FullFaceUV() {
  std::vector<Vector2> uv;
  for (int face = 0; face < 6; ++face) uv.insert(uv.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
  return uv;
}

void Build(engine::Mesh& mesh, engine::MeshCollider& collider, const std::vector<Vector3>& vertices,
           const std::vector<std::vector<int>>& triangles, const std::vector<Vector2>& uv) {
  std::vector<Vector3> normals;
  normals.reserve(vertices.size());
  for (const Vector3& vertex : vertices) normals.push_back(glm::normalize(-vertex));  // towards the centre
  mesh.SetVertices(vertices);
  mesh.SetSubMeshCount(static_cast<int>(triangles.size()));
  for (std::size_t i = 0; i < triangles.size(); ++i) mesh.SetTriangles(triangles[i], static_cast<int>(i));
  mesh.SetUV(uv);
  mesh.SetNormals(normals);
  mesh.RecalculateBounds();
  // The collider tests its own copy, apart from the drawn mesh.
  engine::World& world = collider.world();
  // The old copy goes before its replacement is set; otherwise each rebuild would leave one more
  // mesh in the world.
  if (engine::Mesh* previous = collider.sharedMesh()) world.DestroyImmediate(*previous);
  collider.SetSharedMesh(world.Own(std::make_unique<engine::Mesh>(mesh)));
}

Vector3 BoxExit(const Vector3& direction, const Vector3& size) {
  float scale = std::numeric_limits<float>::infinity();
  // The nearest pair of sides decides: for size (10, 10, 10) and direction (0.6, 0, 0.8) the
  // limits are 8.33 and 6.25, so the exit is (3.75, 0, 5). Zero components never reach a side and
  // are skipped; the direction needs at least one nonzero component.
  for (int i = 0; i < 3; ++i)
    if (direction[i] != 0) scale = std::min(scale, (size[i] / 2) / std::abs(direction[i]));
  return direction * scale;
}

Vector3 WorldPosition(const engine::Transform& panorama, const Vector3& size, float pan, float tilt) {
  return BoxExit(panorama.rotation() * (engine::Quaternion::Euler(-tilt, pan, 0) * Vector3(0, 0, 1)), size);
}

}  // namespace tavrel::renderers::cube
