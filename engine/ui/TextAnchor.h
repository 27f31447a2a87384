#pragma once
// Where content sits inside a rectangle: row (upper, middle, lower) then
// column (left, centre, right).
namespace engine::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// 0, 0.5 or 1 along the axis: left to right (axis 0), top to bottom (axis 1).
inline float AlignmentOnAxis(TextAnchor anchor, int axis) {
  int value = static_cast<int>(anchor);
  return axis == 0 ? (value % 3) * 0.5f : (value / 3) * 0.5f;
}

}  // namespace engine::ui
