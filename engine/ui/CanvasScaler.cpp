/*
 * Turns a screen size and pixel ratio into the number of screen pixels per canvas unit. The two
 * constant modes return early without looking at the screen size; the remaining mode compares the
 * screen with the reference resolution on each axis and combines the two ratios.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include "engine/reflect/Reflect.h"

namespace engine::ui {

float CanvasScaler::ScaleFor(const Vector2& screenSize, float devicePixelRatio) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (uiScaleMode == ScaleMode::ConstantPhysicalSize) return devicePixelRatio * scaleFactor;
  // Keeps zero and negative sizes away from the divisions and logarithms below.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
  float byWidth = screenSize.x / referenceResolution.x;
  float byHeight = screenSize.y / referenceResolution.y;
  // For an 800 x 600 reference on a 1600 x 600 screen the ratios are 2 and 1, so Expand gives 1
  // and Shrink gives 2.
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
      return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blended in log space, so that a match of 0.5 treats a screen twice as
  // wide and half as high as the reference like the reference itself.
  float match = Mathf::Clamp01(matchWidthOrHeight);
  // With ratios 2 and 0.5 the logarithms 1 and -1 average to 0, a scale of 1; a plain average
  // would give 1.25.
  return std::exp2(Mathf::Lerp(std::log2(byWidth), std::log2(byHeight), match));
}

}  // namespace engine::ui

REFLECT_ENUM(engine::ui::CanvasScaler::ScaleMode, ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize);
REFLECT_ENUM(engine::ui::CanvasScaler::ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink);
REFLECT_CLASS(engine::ui::CanvasScaler, engine::Component)
    .field("uiScaleMode", &engine::ui::CanvasScaler::uiScaleMode)
    .field("scaleFactor", &engine::ui::CanvasScaler::scaleFactor)
    .field("referenceResolution", &engine::ui::CanvasScaler::referenceResolution)
    .field("screenMatchMode", &engine::ui::CanvasScaler::screenMatchMode)
    .field("matchWidthOrHeight", &engine::ui::CanvasScaler::matchWidthOrHeight);
