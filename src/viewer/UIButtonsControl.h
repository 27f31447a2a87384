#pragma once
// The on-screen button pad: buttons held to turn left, right, up and down and
// to zoom, at fixed speeds, and a button that pauses and resumes the
// auto-rotation (shown only when the viewpoint has one).
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/viewer/UIControl.h"

namespace tavrel::plugins {
class AutoRotate;
}

namespace tavrel::controls {

class UIButtonsControl : public UIControl {
 public:
  engine::Ref<Pano> panoInstance;
  engine::Ref<engine::GameObject> autoRotateButton;
  float panSpeed = 100;
  float tiltSpeed = 100;
  float fovSpeed = 60;
  float widthWithAutoRotate = 220;
  float widthWithoutAutoRotate = 185;
  bool isLeft = false;
  bool isRight = false;
  bool isUp = false;
  bool isDown = false;
  bool isZoomIn = false;
  bool isZoomOut = false;
  engine::Ref<plugins::AutoRotate> autoRotate;
  // The auto-rotation's own setting when the pad found it.
  bool restoreByTimer = false;

  void OnLeftPressed() { isLeft = true; }
  void OnLeftReleased() { isLeft = false; }
  void OnRightPressed() { isRight = true; }
  void OnRightReleased() { isRight = false; }
  void OnUpPressed() { isUp = true; }
  void OnUpReleased() { isUp = false; }
  void OnDownPressed() { isDown = true; }
  void OnDownReleased() { isDown = false; }
  void OnZoomInPressed() { isZoomIn = true; }
  void OnZoomInReleased() { isZoomIn = false; }
  void OnZoomOutPressed() { isZoomOut = true; }
  void OnZoomOutReleased() { isZoomOut = false; }
  void OnAutoRotateClick();

 protected:
  Pano* GetPanoInstance() override { return panoInstance.get(); }
  void OnPanoEnabled(Pano& pano) override;
  void Start() override;
  void Update() override;

 private:
  void FindAutoRotate();
};

}  // namespace tavrel::controls
