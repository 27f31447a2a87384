#pragma once
// The root of a UI tree. A screen-space overlay canvas covers the screen and
// is drawn over every camera; its units are screen pixels divided by the
// scale factor, and world positions below it are screen pixels (origin at the
// lower left). A screen-space camera canvas covers its camera's view at
// planeDistance in front of it (without a camera it acts as an overlay). A
// world-space canvas is a rectangle placed in the scene like any other
// object, seen through its camera, else the viewing camera (Camera::viewing:
// the main camera, else the one drawn on top). A canvas inside another
// canvas belongs to that canvas's tree.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransform;

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100;
  // Among canvases, higher orders are drawn later, over lower ones.
  int sortingOrder = 0;

  RectTransform* rectTransform() const;
  bool isRootCanvas() const;
  Canvas& rootCanvas();
  // Screen pixels per canvas unit (1 until a scaler says otherwise).
  float scaleFactor() const { return _scaleFactor; }
  // Whether the root canvas is drawn over the screen as an overlay.
  bool isOverlay() const;
  // The camera that shows the canvas; none for an overlay.
  Camera* eventCamera() const;

  // Fits a root screen-space canvas to a screen of this size in pixels,
  // through the canvas scaler on the same object when there is one.
  void LayOut(const Vector2& screenSize);

 protected:
  void OnEnable() override;

 private:
  void Place(const Vector3& position, const Quaternion& rotation, float scale);

  float _scaleFactor = 1;
};

}  // namespace engine::ui
