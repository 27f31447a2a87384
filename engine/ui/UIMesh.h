#pragma once
// The triangles a graphic draws, in its rectangle's local space, with
// texture coordinates into its main texture.
#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct UIMesh {
  std::vector<Vector3> positions;
  std::vector<Vector2> uvs;
  std::vector<int> triangles;

  void Clear() {
    positions.clear();
    uvs.clear();
    triangles.clear();
  }
  bool empty() const { return triangles.empty(); }
  int AddVertex(const Vector2& position, const Vector2& uv) {
    positions.emplace_back(position, 0);
    uvs.push_back(uv);
    return static_cast<int>(positions.size()) - 1;
  }
  void AddTriangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }
  // Corners and their texture coordinates from the lower-left, counter-clockwise.
  void AddQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& cornerUVs) {
    int first = AddVertex(corners[0], cornerUVs[0]);
    for (int i = 1; i < 4; ++i) AddVertex(corners[i], cornerUVs[i]);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first, first + 2, first + 3);
  }
  // An axis-aligned quad from min to max, mapped onto the texture area from uvMin to uvMax.
  void AddRect(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax) {
    AddQuad({min, Vector2(min.x, max.y), max, Vector2(max.x, min.y)},
            {uvMin, Vector2(uvMin.x, uvMax.y), uvMax, Vector2(uvMax.x, uvMin.y)});
  }
};

}  // namespace engine::ui
