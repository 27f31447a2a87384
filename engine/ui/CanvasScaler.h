#pragma once
// Chooses a canvas's scale factor for the screen, so that a layout made for a
// reference resolution holds on phone and desktop screens alike.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine::ui {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  // ConstantPixelSize: screen pixels per canvas unit. ConstantPhysicalSize:
  // device-independent units per canvas unit, so that at 1 a canvas unit is
  // a CSS pixel (an Android dp) on any screen: a 412 x 915 phone at 2.625
  // pixels a unit is a 412 x 915 canvas, a 1280 x 720 window at 1 is 1280 x 720.
  float scaleFactor = 1;
  // ScaleWithScreenSize: the screen size the layout was designed for, and how
  // a screen of another shape is fitted: by width (match 0), by height
  // (match 1) or a blend in between; Expand shows all of the reference area,
  // Shrink fills the screen with it.
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;

  // Screen pixels per canvas unit on a screen of this size and pixel ratio.
  float ScaleFor(const Vector2& screenSize, float devicePixelRatio = 1) const;
};

}  // namespace engine::ui
