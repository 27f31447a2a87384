/*
 * Supplies what graphics share: finding their rectangle and canvas, working out the final colour,
 * and the default pointer test. Raycast projects the screen point onto the rectangle, then lets
 * the bounds, the canvas groups and the masks turn it down in that order.
 */
#include "engine/ui/Graphic.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

Color Graphic::DrawnColor() const {
  float alpha = CanvasGroup::EffectiveAlpha(gameObject());
  // Groups fade alpha alone: colour, tint and group alphas of 0.5 each give 0.125.
  return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a * alpha};
}

std::optional<Vector3> Graphic::Raycast(const Vector2& screenPoint, const Camera* camera) const {
  RectTransform* rect = rectTransform();
  if (!rect) return std::nullopt;
  auto world = RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, screenPoint, camera);
  // The bounds are tested in the rectangle's own space, so a turned or scaled graphic is still hit
  // where it appears.
  if (!world || !rect->rect().Contains(Vector2(rect->InverseTransformPoint(*world)))) return std::nullopt;
  if (!CanvasGroup::AllowsRaycasts(gameObject())) return std::nullopt;
  if (!RectMask2D::Reveals(gameObject(), screenPoint, camera)) return std::nullopt;
  return world;
}

}  // namespace engine::ui

REFLECT_CLASS(engine::ui::Graphic, engine::Component)
    .property("color", &engine::ui::Graphic::color, &engine::ui::Graphic::SetColor)
    .field("raycastTarget", &engine::ui::Graphic::raycastTarget)
    .field("material", &engine::ui::Graphic::material);
