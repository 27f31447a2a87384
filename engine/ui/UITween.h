#pragma once
// Tween shortcuts for the UI on the World's tween engine. Each tween names
// the component it moves as its target, so TweenEngine::IsTweening and Kill
// find it by that component, and it stops when the component goes.
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace engine::ui {

class CanvasGroup;
class RectTransform;
class ScrollRect;

namespace UITween {

Tween AnchoredPosition(RectTransform& rect, const Vector2& end, float duration);
// One axis only; the other keeps whatever value it has meanwhile.
Tween AnchoredPositionX(RectTransform& rect, float end, float duration);
Tween AnchoredPositionY(RectTransform& rect, float end, float duration);
Tween NormalizedPosition(ScrollRect& scroll, const Vector2& end, float duration);
Tween HorizontalNormalizedPosition(ScrollRect& scroll, float end, float duration);
Tween VerticalNormalizedPosition(ScrollRect& scroll, float end, float duration);
// The same scale on all three axes.
Tween Scale(Transform& transform, float end, float duration);
Tween Alpha(CanvasGroup& group, float end, float duration);

}  // namespace UITween
}  // namespace engine::ui
