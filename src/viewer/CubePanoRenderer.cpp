#include "src/viewer/CubePanoRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>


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
  for (int b = 0; b < 24; b += 4) indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  return {indices};
}

std::vector<Vector2> FullFaceUV() {
  std::vector<Vector2> uv;
  for (int face = 0; face < 6; ++face) uv.insert(uv.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
  return uv;
}

Vector3 BoxExit(const Vector3& direction, const Vector3& size) {
  float scale = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i)
    if (direction[i] != 0) scale = std::min(scale, (size[i] / 2) / std::abs(direction[i]));
  return direction * scale;
}

Vector3 WorldPosition(const engine::Transform& panorama, const Vector3& size, float pan, float tilt) {
  return BoxExit(panorama.rotation() * (engine::Quaternion::Euler(-tilt, pan, 0) * Vector3(0, 0, 1)), size);
}

}  // namespace tavrel::renderers::cube
