/*
 * Maps between positions on a cube face and points of a texture rectangle in which the face may be
 * stored turned. SetUVToArray and GetUVBilinear go from face to texture and agree at the corners;
 * GetWorldPosition undoes GetUVBilinear and then places the point on the cube. A change to one
 * rotation case must therefore be made in all three.
 */
#include "src/viewer/RotatableRectUV.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/reflect/Reflect.h"

namespace tavrel {

using engine::Vector2;
using engine::Vector3;

namespace {
bool Between(float value, float a, float b) { return value >= std::min(a, b) && value <= std::max(a, b); }
}  // namespace

bool RotatableRectUV::Contain(const Vector2& uv) const {
  return Between(uv.x, left, right) && Between(uv.y, top, bottom);
}

// The room check comes before the rotation is looked at: with 6 points, index 2 fits and index 3
// throws.
void RotatableRectUV::SetUVToArray(std::span<Vector2> uvs, int index) const {
  // A short array would be written past its end; refuse instead.
  if (index < 0 || static_cast<std::size_t>(index) + 4 > uvs.size())
    throw std::out_of_range("No room for four corners at index " + std::to_string(index) + " of " +
                            std::to_string(uvs.size()) + " texture points");
  const Vector2 topLeft(left, top), topRight(right, top), bottomRight(right, bottom), bottomLeft(left, bottom);
  std::array<Vector2, 4> corners;
  switch (rotation) {
    case Rotation::rotation0: corners = {topLeft, topRight, bottomRight, bottomLeft}; break;
    case Rotation::rotation90: corners = {bottomLeft, topLeft, topRight, bottomRight}; break;
    case Rotation::rotation180: corners = {bottomRight, bottomLeft, topLeft, topRight}; break;
    case Rotation::rotation270: corners = {topRight, bottomRight, bottomLeft, topLeft}; break;
    default: return;
  }
  std::copy(corners.begin(), corners.end(), uvs.begin() + index);
}

// With the full rectangle and rotation90, (0.25, 0) gives (1, 0.25): moving right on the face
// moves up in the texture. Inputs are not clamped, so values outside 0 to 1 land outside the
// rectangle.
Vector2 RotatableRectUV::GetUVBilinear(float rx, float ry) const {
  switch (rotation) {
    case Rotation::rotation0: return {left + (right - left) * rx, bottom + (top - bottom) * ry};
    case Rotation::rotation90: return {right + (left - right) * ry, bottom + (top - bottom) * rx};
    case Rotation::rotation180: return {right + (left - right) * rx, top + (bottom - top) * ry};
    case Rotation::rotation270: return {left + (right - left) * ry, top + (bottom - top) * rx};
  }
  return {0, 0};
}

// Width and height must not be zero, as both are divisors; mirrored rectangles work because the
// differences keep their signs.
Vector3 RotatableRectUV::GetWorldPosition(const Vector2& uv, CubeSide cubeSide) const {
  float a = 0, b = 0;
  switch (rotation) {
    case Rotation::rotation0:
      a = (uv.x - left) / (right - left);
      b = (uv.y - bottom) / (top - bottom);
      break;
    case Rotation::rotation90:
      a = (uv.y - bottom) / (top - bottom);
      b = (uv.x - right) / (left - right);
      break;
    case Rotation::rotation180:
      a = (uv.x - right) / (left - right);
      b = (uv.y - top) / (bottom - top);
      break;
    case Rotation::rotation270:
      a = (uv.y - top) / (bottom - top);
      b = (uv.x - left) / (right - left);
      break;
  }
  // Stretches 0 to 1 into -1 to 1. For the full unrotated rectangle, uv (0.75, 0.5) gives X = 0.5
  // and Y = 0, which is (0.5, 0, 1) on the front face.
  const float X = 2 * a - 1, Y = 2 * b - 1;
  // Signs are chosen so that neighbouring faces meet: front at X = 1 and right at X = -1 both give
  // (1, Y, 1).
  switch (cubeSide) {
    case CubeSide::up: return {X, 1, -Y};
    case CubeSide::front: return {X, Y, 1};
    case CubeSide::left: return {-1, Y, X};
    case CubeSide::back: return {-X, Y, -1};
    case CubeSide::right: return {1, Y, -X};
    case CubeSide::down: return {X, -1, Y};
  }
  return {0, 0, 0};
}

}  // namespace tavrel

using tavrel::RotatableRectUV;
REFLECT_ENUM(tavrel::CubeSide, up, front, left, back, right, down);
REFLECT_ENUM(RotatableRectUV::Rotation, rotation0, rotation90, rotation180, rotation270);
REFLECT_CLASS(RotatableRectUV, tavrel::RectUV).field("rotation", &RotatableRectUV::rotation);
