#pragma once
// A 2D rectangle: x and y of its bottom-left corner, width and height.
#include "engine/core/Math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  // Points on the lower and left edges are inside, those on the upper and right edges are not.
  bool Contains(const Vector2& point) const {
    return point.x >= x && point.x < xMax() && point.y >= y && point.y < yMax();
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
