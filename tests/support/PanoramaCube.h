#pragma once
// The panorama cube as the viewer builds it: 24 vertices, four a face in the
// face order top, front, left, back, right, bottom, each face's corners
// running top-left, top-right, bottom-right, bottom-left as seen from the
// centre, one sub-mesh a face, the face pictures filling their faces upright.
#include <memory>

#include "engine/render/Mesh.h"

namespace promenade::testing {

inline std::unique_ptr<engine::Mesh> PanoramaCube(engine::Vector3 size = {10, 10, 10}) {
  using engine::Vector3;
  const float x = size.x / 2, y = size.y / 2, z = size.z / 2;
  auto mesh = std::make_unique<engine::Mesh>();
  mesh->SetVertices({
      {-x, y, -z}, {x, y, -z}, {x, y, z}, {-x, y, z},      // top
      {-x, y, z}, {x, y, z}, {x, -y, z}, {-x, -y, z},      // front
      {-x, y, -z}, {-x, y, z}, {-x, -y, z}, {-x, -y, -z},  // left
      {x, y, -z}, {-x, y, -z}, {-x, -y, -z}, {x, -y, -z},  // back
      {x, y, z}, {x, y, -z}, {x, -y, -z}, {x, -y, z},      // right
      {-x, -y, z}, {x, -y, z}, {x, -y, -z}, {-x, -y, -z},  // bottom
  });
  std::vector<engine::Vector2> uv;
  for (int face = 0; face < 6; ++face) uv.insert(uv.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
  mesh->SetUV(uv);
  mesh->SetSubMeshCount(6);
  for (int face = 0; face < 6; ++face) {
    const int b = face * 4;
    mesh->SetTriangles({b, b + 1, b + 2, b, b + 2, b + 3}, face);
  }
  return mesh;
}

}  // namespace promenade::testing
