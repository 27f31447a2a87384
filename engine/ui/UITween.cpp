/*
 * Offers ready-made tweens for UI components. Each function passes Run a getter and a setter for
 * one value, and Run hands them to the World's tween engine with the component as target. The
 * tween reads and writes through the component itself, so the component has to outlive it; naming
 * it as target ensures that.
 */
#include "engine/ui/UITween.h"

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui::UITween {

namespace {

// The target is the tween's own, so the tween stops before the target goes.
template <class T, class Target, class Get, class Set>
Tween Run(Target& target, T end, float duration, Get get, Set set) {
  // The lambdas copy this pointer, as they are called long after Run has returned. The same
  // pointer is the target given to the engine.
  Target* at = &target;
  // The word template is needed because the engine expression depends on Target; without it, To<T>
  // would not parse as a template call.
  return TweenEngine::Of(target.world())
      .template To<T>([at, get] { return get(*at); }, [at, set](T value) { set(*at, value); }, end, duration, at);
}

}  // namespace

Tween AnchoredPosition(RectTransform& rect, const Vector2& end, float duration) {
  return Run<Vector2>(rect, end, duration, [](RectTransform& r) { return r.anchoredPosition(); },
                      [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); });
}

// The setter reads y afresh at each step instead of keeping its first value, so an X and a Y tween
// can run on one rect together: a step to x = 40 writes {40, current y}.
Tween AnchoredPositionX(RectTransform& rect, float end, float duration) {
  return Run<float>(rect, end, duration, [](RectTransform& r) { return r.anchoredPosition().x; },
                    [](RectTransform& r, float x) { r.SetAnchoredPosition({x, r.anchoredPosition().y}); });
}

Tween AnchoredPositionY(RectTransform& rect, float end, float duration) {
  return Run<float>(rect, end, duration, [](RectTransform& r) { return r.anchoredPosition().y; },
                    [](RectTransform& r, float y) { r.SetAnchoredPosition({r.anchoredPosition().x, y}); });
}

Tween NormalizedPosition(ScrollRect& scroll, const Vector2& end, float duration) {
  return Run<Vector2>(scroll, end, duration, [](ScrollRect& s) { return s.normalizedPosition(); },
                      [](ScrollRect& s, Vector2 v) { s.SetNormalizedPosition(v); });
}

Tween HorizontalNormalizedPosition(ScrollRect& scroll, float end, float duration) {
  return Run<float>(scroll, end, duration, [](ScrollRect& s) { return s.horizontalNormalizedPosition(); },
                    [](ScrollRect& s, float x) { s.SetHorizontalNormalizedPosition(x); });
}

Tween VerticalNormalizedPosition(ScrollRect& scroll, float end, float duration) {
  return Run<float>(scroll, end, duration, [](ScrollRect& s) { return s.verticalNormalizedPosition(); },
                    [](ScrollRect& s, float y) { s.SetVerticalNormalizedPosition(y); });
}

// Reads x alone but writes all three axes, so an uneven scale is lost: from (1, 2, 1), a step to
// 1.5 gives (1.5, 1.5, 1.5).
Tween Scale(Transform& transform, float end, float duration) {
  return Run<float>(transform, end, duration, [](Transform& t) { return t.localScale().x; },
                    [](Transform& t, float s) { t.SetLocalScale(Vector3(s)); });
}

Tween Alpha(CanvasGroup& group, float end, float duration) {
  return Run<float>(group, end, duration, [](CanvasGroup& g) { return g.alpha(); },
                    [](CanvasGroup& g, float a) { g.SetAlpha(a); });
}

}  // namespace engine::ui::UITween
