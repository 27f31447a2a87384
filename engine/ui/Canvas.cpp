/*
 * Makes a root screen-space canvas cover the screen or its camera's view, and finds the root and
 * camera that a nested canvas answers to. LayOut chooses the area to cover, divides it by the
 * scale from the CanvasScaler to get the rectangle's size, and hands the matching position,
 * rotation and scale to Place. OnEnable runs the same path with the current screen size.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

bool Canvas::isRootCanvas() const {
  GameObject* up = gameObject().parent();
  return !up || !up->GetComponentInParent<Canvas>();
}

// The climb goes on past the first canvas it meets, so the topmost one wins: with canvases on A,
// its child B and B's child C, C's root is A.
Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  for (GameObject* up = gameObject().parent(); up; up = up->parent())
    if (auto* canvas = up->GetComponent<Canvas>()) root = canvas;
  return *root;
}

bool Canvas::isOverlay() const { return eventCamera() == nullptr; }

Camera* Canvas::eventCamera() const {
  // The mode and camera are read from the root, so those set on a nested canvas have no effect
  // here. The cast is needed because rootCanvas is not const.
  const Canvas& root = const_cast<Canvas*>(this)->rootCanvas();
  switch (root.renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root.worldCamera.get();
    case RenderMode::WorldSpace:
      return root.worldCamera ? root.worldCamera.get() : Camera::viewing(world());
  }
  return nullptr;
}

void Canvas::LayOut(const Vector2& screenSize) {
  RectTransform* rect = rectTransform();
  if (!rect || !isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  Camera* camera = eventCamera();
  Vector2 covered = camera ? camera->pixelRect().size() : screenSize;
  auto* scaler = GetComponent<CanvasScaler>();
  const float ratio = Screen::Of(world()).devicePixelRatio();
  float scale = scaler && scaler->enabled() ? scaler->ScaleFor(covered, ratio) : 1.0f;
  // A zero, negative or NaN scale becomes 1, since the size below is divided by it.
  _scaleFactor = scale > 0 ? scale : 1.0f;
  // With both anchors at one point, the size delta is the whole size: 1600 x 1200 pixels at a
  // scale of 2 make a rectangle of 800 x 600 units.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta(covered / _scaleFactor);

  if (!camera) {
    Place(Vector3(screenSize / 2.0f, 0), Quaternion::identity(), _scaleFactor);
    return;
  }
  // World units per screen pixel at the plane, times pixels per canvas unit.
  float viewHeight = camera->orthographic() ? 2 * camera->orthographicSize()
                                            : 2 * planeDistance * std::tan(camera->fieldOfView() * Mathf::Deg2Rad / 2);
  // An orthographic size of 5 on 1000 pixels at a scale of 2 gives 10 / 1000 * 2 = 0.02, and the
  // canvas's 500 units then span the view height of 10. A view without height falls back to 1 to
  // avoid dividing by zero.
  float unit = covered.y > 0 ? viewHeight / covered.y * _scaleFactor : 1;
  Transform& eye = camera->transform();
  Place(eye.position() + eye.forward() * planeDistance, eye.rotation(), unit);
}

// Only real changes, so that an unchanged screen leaves hasChanged alone.
void Canvas::Place(const Vector3& position, const Quaternion& rotation, float scale) {
  RectTransform& rect = *rectTransform();
  if (!(rect.rotation() == rotation)) rect.SetRotation(rotation);
  if (Vector3 scales(scale); rect.localScale() != scales) rect.SetLocalScale(scales);
  if (rect.position() != position) rect.SetPosition(position);
}

// Laid out at once, not only at the frame's end, so that the components below
// read their rectangles' true places from their first Start on.
void Canvas::OnEnable() {
  UISystem::Of(world());
  const Screen& screen = Screen::Of(world());
  LayOut(Vector2(static_cast<float>(screen.width()), static_cast<float>(screen.height())));
}

}  // namespace engine::ui

REFLECT_ENUM(engine::ui::Canvas::RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace);
// The computed scale factor is not registered, as LayOut derives it.
REFLECT_CLASS(engine::ui::Canvas, engine::Component)
    .field("renderMode", &engine::ui::Canvas::renderMode)
    .field("worldCamera", &engine::ui::Canvas::worldCamera)
    .field("planeDistance", &engine::ui::Canvas::planeDistance)
    .field("sortingOrder", &engine::ui::Canvas::sortingOrder);
