/*
 * Turns an arrow against the viewpoint's pan, and turns the view by quarters or to north on
 * request. It listens to one viewpoint at a time, held in _listened with the matching
 * _panListener. The buttons go through TurnTo, which sets the pan at once or leaves a start, a
 * target and a progress for Update to play out.
 */
#include "src/viewer/UICompassControl.h"

#include <cmath>

#include "engine/reflect/Reflect.h"
#include "src/viewer/Pano.h"

namespace tavrel::controls {

void UICompassControl::Start() {
  UIControl::Start();
  ListenTo(pano());
}

void UICompassControl::OnPanoEnabled(Pano& enabled) {
  // Must come before ListenTo, which overwrites the only record of the old listener.
  StopListening();
  UIControl::OnPanoEnabled(enabled);
  ListenTo(&enabled);
}

void UICompassControl::OnPanoDestroy(Pano& destroyed) {
  if (&destroyed == _listened.get()) StopListening();
  UIControl::OnPanoDestroy(destroyed);
}

void UICompassControl::OnDestroy() {
  UIControl::OnDestroy();
  StopListening();
}

void UICompassControl::ListenTo(Pano* view) {
  if (!view) return;
  _listened = view;
  _panListener = view->OnPanChanged.Add([this](float pan) { OnPanChanged(pan); });
  // Sets the arrow now instead of at the next pan change.
  OnPanChanged(view->pan());
}

void UICompassControl::StopListening() {
  if (_listened) _listened->OnPanChanged.Remove(_panListener);
  _listened = nullptr;
}

// Turned against the view, so that it keeps pointing north.
void UICompassControl::OnPanChanged(float pan) {
  if (arrow) arrow->transform().SetLocalEulerAngles({0, 0, 360 - pan});
}

void UICompassControl::RotateLeft() {
  // Always leaves the current quarter: from 100 the target is 90, and from exactly 90 it is 0.
  if (pano()) TurnTo(std::ceil(pano()->pan() / 90) * 90 - 90);
}

void UICompassControl::RotateRight() {
  if (pano()) TurnTo(std::trunc(pano()->pan() / 90) * 90 + 90);
}

// 360 above 180, so that the turn takes the short way.
void UICompassControl::SetNorth() {
  if (pano()) TurnTo(pano()->pan() > 180 ? 360 : 0);
}

// The callers have already tested pano(), which is used here without a check.
void UICompassControl::TurnTo(float target) {
  Pano* view = pano();
  if (view->locked) return;
  if (!animated) {
    view->SetPan(target);
    return;
  }
  targetPan = target;
  startPan = view->pan();
  progress = 0;
  isAnim = true;
  OnInput(*this);
}

void UICompassControl::Update() {
  Pano* view = pano();
  // A locked view holds a running turn without ending it, since isAnim stays set.
  if (!view || view->locked || !isAnim) return;
  progress += world().deltaTime() / duration;
  if (progress >= 1) {
    // LerpUnclamped would overshoot on a long last frame; capping at 1 lands exactly on the
    // target.
    progress = 1;
    isAnim = false;
  }
  view->SetPan(engine::Mathf::LerpUnclamped(startPan, targetPan, progress));
}

}  // namespace tavrel::controls

using tavrel::controls::UICompassControl;
REFLECT_CLASS(UICompassControl, tavrel::controls::UIControl)
    .field("panoInstance", &UICompassControl::panoInstance)
    .field("arrow", &UICompassControl::arrow)
    .field("animated", &UICompassControl::animated)
    .field("duration", &UICompassControl::duration)
    .method("RotateLeft", &UICompassControl::RotateLeft)
    .method("RotateRight", &UICompassControl::RotateRight)
    .method("SetNorth", &UICompassControl::SetNorth);
