#pragma once
// The root of a UI tree. A screen-space overlay canvas covers the screen and
// is drawn over every camera; its units are screen pixels divided by the scale
// factor, and world positions below it are screen pixels (origin at the lower
// left). A world-space canvas is a rectangle placed in the scene like any
// other object. A canvas inside another canvas belongs to that canvas's tree.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine::ui {

class RectTransform;

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Among overlay canvases, higher orders are drawn later, over lower ones.
  int sortingOrder = 0;

  RectTransform* rectTransform() const;
  bool isRootCanvas() const;
  Canvas& rootCanvas();
  // Screen pixels per canvas unit (1 until a scaler says otherwise).
  float scaleFactor() const { return _scaleFactor; }

  // Fits a root screen-space canvas to a screen of this size in pixels,
  // through the canvas scaler on the same object when there is one.
  void LayOut(const Vector2& screenSize);

 protected:
  void OnEnable() override;

 private:
  float _scaleFactor = 1;
};

}  // namespace engine::ui
