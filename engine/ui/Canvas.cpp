#include "engine/ui/Canvas.h"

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

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  for (GameObject* up = gameObject().parent(); up; up = up->parent())
    if (auto* canvas = up->GetComponent<Canvas>()) root = canvas;
  return *root;
}

void Canvas::LayOut(const Vector2& screenSize) {
  RectTransform* rect = rectTransform();
  if (!rect || !isRootCanvas() || renderMode != RenderMode::ScreenSpaceOverlay) return;
  auto* scaler = GetComponent<CanvasScaler>();
  float scale = scaler && scaler->enabled() ? scaler->ScaleFor(screenSize) : 1.0f;
  _scaleFactor = scale > 0 ? scale : 1.0f;
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta(screenSize / _scaleFactor);
  // Only real changes, so that an unchanged screen leaves hasChanged alone.
  if (!(rect->localRotation() == Quaternion::identity())) rect->SetLocalRotation(Quaternion::identity());
  if (Vector3 scale(_scaleFactor); rect->localScale() != scale) rect->SetLocalScale(scale);
  if (Vector3 centre(screenSize / 2.0f, 0); rect->localPosition() != centre) rect->SetLocalPosition(centre);
}

void Canvas::OnEnable() { UISystem::Of(world()); }

}  // namespace engine::ui
