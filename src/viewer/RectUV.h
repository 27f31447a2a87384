#pragma once
// A rectangle in texture coordinates, (0, 0) at the texture's bottom-left and
// v growing upward. Left > right or bottom > top stores it mirrored.
#include <array>
#include <string_view>

namespace tavrel {

struct RectUV {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  // Display names of the four values, in index order.
  static constexpr std::array<std::string_view, 4> sides{"Left", "Top", "Right", "Bottom"};

  constexpr RectUV() = default;
  constexpr RectUV(float left, float top, float right, float bottom)
      : left(left), top(top), right(right), bottom(bottom) {}

  static constexpr RectUV full() { return {0, 1, 1, 0}; }

  float width() const { return right - left; }
  float height() const { return top - bottom; }

  // 0 left, 1 top, 2 right, 3 bottom; std::out_of_range for any other index.
  float operator[](int index) const;
  float& operator[](int index);

  bool operator==(const RectUV&) const = default;
};

}  // namespace tavrel
