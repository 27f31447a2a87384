/*
 * Turns held on-screen buttons into steady movement of the current viewpoint, and pauses or
 * resumes its auto-rotation. The press and release handlers only set flags, which Update reads to
 * move the view. FindAutoRotate runs at the start and whenever a viewpoint is enabled, and keeps
 * the rotation and its timer setting for OnAutoRotateClick.
 */
#include "src/viewer/UIButtonsControl.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "src/viewer/AutoRotate.h"
#include "src/viewer/Pano.h"

namespace tavrel::controls {

void UIButtonsControl::Start() {
  UIControl::Start();
  FindAutoRotate();
}

void UIButtonsControl::OnPanoEnabled(Pano& enabled) {
  UIControl::OnPanoEnabled(enabled);
  // The lookup goes through pano(), so it follows the base's handling of the newly enabled
  // viewpoint.
  FindAutoRotate();
}

void UIButtonsControl::FindAutoRotate() {
  autoRotate = pano() ? pano()->GetComponent<plugins::AutoRotate>() : nullptr;
  auto* rect = GetComponent<engine::ui::RectTransform>();
  using Axis = engine::ui::RectTransform::Axis;
  // Without an auto-rotation the button is hidden and the pad narrowed. restoreByTimer keeps its
  // old value, which is harmless because OnAutoRotateClick returns early.
  if (!autoRotate) {
    if (autoRotateButton) autoRotateButton->SetActive(false);
    if (rect) rect->SetSizeWithCurrentAnchors(Axis::Horizontal, widthWithoutAutoRotate);
    return;
  }
  if (autoRotateButton) {
    autoRotateButton->SetActive(true);
    if (rect) rect->SetSizeWithCurrentAnchors(Axis::Horizontal, widthWithAutoRotate);
  }
  restoreByTimer = autoRotate->restoreByTimer;
}

void UIButtonsControl::Update() {
  Pano* view = pano();
  if (!view || view->locked) return;
  const float dt = world().deltaTime();
  bool applied = false;
  // Speeds are per second: a pan speed of 100 and a frame of 0.02 seconds move the view by 2. The
  // buttons are tested independently, so a diagonal move is possible.
  auto apply = [&](bool held, auto change) {
    if (!held) return;
    change();
    applied = true;
  };
  apply(isLeft, [&] { view->SetPan(view->pan() - panSpeed * dt); });
  apply(isRight, [&] { view->SetPan(view->pan() + panSpeed * dt); });
  apply(isUp, [&] { view->SetTilt(view->tilt() + tiltSpeed * dt); });
  apply(isDown, [&] { view->SetTilt(view->tilt() - tiltSpeed * dt); });
  // Zooming in narrows the field of view.
  apply(isZoomIn, [&] { view->SetFov(view->fov() - fovSpeed * dt); });
  apply(isZoomOut, [&] { view->SetFov(view->fov() + fovSpeed * dt); });
  // Signalled once per frame, however many buttons are held.
  if (applied) OnInput(*this);
}

void UIButtonsControl::OnAutoRotateClick() {
  if (!autoRotate) return;
  autoRotate->SetPaused(!autoRotate->paused());
  // Reads the state just toggled: on resuming, the timer setting found by FindAutoRotate is put
  // back, undoing any change made to it since; on pausing it is left alone.
  if (!autoRotate->paused()) autoRotate->restoreByTimer = restoreByTimer;
}

}  // namespace tavrel::controls

using tavrel::controls::UIButtonsControl;
REFLECT_CLASS(UIButtonsControl, tavrel::controls::UIControl)
    .field("panoInstance", &UIButtonsControl::panoInstance)
    .field("autoRotateButton", &UIButtonsControl::autoRotateButton)
    .field("panSpeed", &UIButtonsControl::panSpeed)
    .field("tiltSpeed", &UIButtonsControl::tiltSpeed)
    .field("fovSpeed", &UIButtonsControl::fovSpeed)
    .field("widthWithAutoRotate", &UIButtonsControl::widthWithAutoRotate)
    .field("widthWithoutAutoRotate", &UIButtonsControl::widthWithoutAutoRotate)
    .method("OnLeftPressed", &UIButtonsControl::OnLeftPressed)
    .method("OnLeftReleased", &UIButtonsControl::OnLeftReleased)
    .method("OnRightPressed", &UIButtonsControl::OnRightPressed)
    .method("OnRightReleased", &UIButtonsControl::OnRightReleased)
    .method("OnUpPressed", &UIButtonsControl::OnUpPressed)
    .method("OnUpReleased", &UIButtonsControl::OnUpReleased)
    .method("OnDownPressed", &UIButtonsControl::OnDownPressed)
    .method("OnDownReleased", &UIButtonsControl::OnDownReleased)
    .method("OnZoomInPressed", &UIButtonsControl::OnZoomInPressed)
    .method("OnZoomInReleased", &UIButtonsControl::OnZoomInReleased)
    .method("OnZoomOutPressed", &UIButtonsControl::OnZoomOutPressed)
    .method("OnZoomOutReleased", &UIButtonsControl::OnZoomOutReleased)
    .method("OnAutoRotateClick", &UIButtonsControl::OnAutoRotateClick);
