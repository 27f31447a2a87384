#pragma once
// RGBA colour with components in [0, 1].
namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }

  // Component-wise interpolation, t clamped to [0, 1].
  static Color Lerp(const Color& from, const Color& to, float t);
  bool operator==(const Color&) const = default;
};

}  // namespace engine
