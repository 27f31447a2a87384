/*
 * Switches a rectangle between the placement the scene gave it and the values that replace it on a
 * wide screen. Enabling and both layout passes go through Apply, which picks one of the two by the
 * screen's proportions, while disabling asks Place for the scene's. The first Place that finds a
 * RectTransform records the scene's values before writing any, and later calls restore from that
 * record.
 */
#include "engine/ui/LandscapeRect.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void LandscapeRect::OnDisable() { Place(false); }

void LandscapeRect::Apply() {
  const Screen& screen = Screen::Of(world());
  // A square screen counts as upright: at 800 by 800 the scene's values apply.
  Place(screen.width() > screen.height());
}

void LandscapeRect::Place(bool sideways) {
  auto* rect = dynamic_cast<RectTransform*>(&transform());
  if (!rect) return;
  // Taken once and never refreshed: a second reading while sideways would record the replacements
  // as the scene's own, and the originals could not come back.
  if (!_scene)
    _scene = Placement{rect->anchorMin(), rect->anchorMax(), rect->pivot(), rect->anchoredPosition(), rect->sizeDelta()};
  // Only the values given, and only real changes, so that an unchanged
  // screen leaves hasChanged alone.
  const auto place = [&](const std::optional<Vector2>& given, const Vector2& scene, const Vector2& (RectTransform::*get)() const,
                         void (RectTransform::*set)(const Vector2&)) {
    if (!given) return;
    const Vector2 wanted = sideways ? *given : scene;
    if ((rect->*get)() != wanted) (rect->*set)(wanted);
  };
  place(anchorMin, _scene->anchorMin, &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
  place(anchorMax, _scene->anchorMax, &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
  place(pivot, _scene->pivot, &RectTransform::pivot, &RectTransform::SetPivot);
  place(anchoredPosition, _scene->anchoredPosition, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
  place(sizeDelta, _scene->sizeDelta, &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
}

}  // namespace engine::ui

REFLECT_CLASS(engine::ui::LandscapeRect, engine::Component)
    .field("anchorMin", &engine::ui::LandscapeRect::anchorMin)
    .field("anchorMax", &engine::ui::LandscapeRect::anchorMax)
    .field("pivot", &engine::ui::LandscapeRect::pivot)
    .field("anchoredPosition", &engine::ui::LandscapeRect::anchoredPosition)
    .field("sizeDelta", &engine::ui::LandscapeRect::sizeDelta);
