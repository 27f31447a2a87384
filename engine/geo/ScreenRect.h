#pragma once
// A rectangle on the screen in pixels, (x, y) being its bottom-left corner,
// as the engine's pointer positions count from the bottom-left of the screen.
#include "engine/core/Math.h"

namespace engine::geo {

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // Edges included.
  bool Contains(const Vector2& point) const {
    return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
  }
  bool operator==(const ScreenRect&) const = default;
};

}  // namespace engine::geo
