#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

Color Graphic::DrawnColor() const {
  float alpha = CanvasGroup::EffectiveAlpha(gameObject());
  return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a * alpha};
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
  RectTransform* rect = rectTransform();
  if (!rect || !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint)) return false;
  return CanvasGroup::AllowsRaycasts(gameObject());
}

}  // namespace engine::ui
