#pragma once
// A texture rectangle holding one cube face, stored turned by a quarter-turn
// multiple; maps face positions to texture points and back.
#include <span>

#include "engine/core/Math.h"
#include "src/viewer/CubeSide.h"
#include "src/viewer/RectUV.h"

namespace tavrel {

struct RotatableRectUV : RectUV {
  enum class Rotation { rotation0 = 0, rotation90 = 1, rotation180 = 2, rotation270 = 3 };

  Rotation rotation = Rotation::rotation0;

  constexpr RotatableRectUV() = default;
  constexpr RotatableRectUV(float left, float top, float right, float bottom, Rotation rotation = Rotation::rotation0)
      : RectUV(left, top, right, bottom), rotation(rotation) {}

  static constexpr RotatableRectUV full() { return {0, 1, 1, 0, Rotation::rotation0}; }

  // Bounds included, whichever of each pair is larger.
  bool Contain(const engine::Vector2& uv) const;

  // Writes the texture points of the face's corners (top-left, top-right,
  // bottom-right, bottom-left as seen from inside the cube) to uvs[index ...
  // index + 3]. Nothing is written for a rotation outside 0 ... 3.
  void SetUVToArray(std::span<engine::Vector2> uvs, int index) const;

  // The texture point at (rx, ry) on the face: rx 0 at its left edge, ry 0 at
  // its bottom edge, as seen from inside.
  engine::Vector2 GetUVBilinear(float rx, float ry) const;

  // The point on the cube [-1, 1]^3 shown at texture point uv of this face;
  // not normalised.
  engine::Vector3 GetWorldPosition(const engine::Vector2& uv, CubeSide cubeSide) const;

  bool operator==(const RotatableRectUV&) const = default;
};

}  // namespace tavrel
