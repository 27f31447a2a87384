/*
 * Holds the screen's size, pixel ratio and insets; each setter raises changed only when the value
 * it would store differs from the current one.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Screen::SetSize(int width, int height) {
  if (width == _width && height == _height) return;
  _width = width;
  _height = height;
  changed();
}

void Screen::SetDevicePixelRatio(float ratio) {
  if (!std::isfinite(ratio) || ratio <= 0) ratio = 1;
  if (ratio == _devicePixelRatio) return;
  _devicePixelRatio = ratio;
  changed();
}

void Screen::SetSafeAreaInsets(const ScreenInsets& insets) {
  auto positive = [](float inset) { return std::isfinite(inset) ? std::max(inset, 0.0f) : 0.0f; };
  const ScreenInsets kept{positive(insets.top), positive(insets.right), positive(insets.bottom), positive(insets.left)};
  if (kept == _insets) return;
  _insets = kept;
  changed();
}

Rect Screen::safeArea() const {
  const float width = static_cast<float>(_width), height = static_cast<float>(_height);
  const float left = std::min(_insets.left, width), bottom = std::min(_insets.bottom, height);
  // Right and top never fall below left and bottom, so no side is negative: width 100 with insets
  // 70 and 60 gives left 70, right max(40, 70) = 70 and width 0.
  const float right = std::max(width - _insets.right, left), top = std::max(height - _insets.top, bottom);
  return {left, bottom, right - left, top - bottom};
}

}  // namespace engine
