/*
 * Turns the screen's safe rectangle into anchor fractions of a parent rectangle and stretches its
 * own rectangle over them. SafeAnchorsIn maps two opposite screen corners into the parent's local
 * space and needs nothing but a component. Follow writes one axis of the result and leaves the
 * rectangle as it is when there is none.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

void SafeArea::OnEnable() {
  Follow(0);
  Follow(1);
}

std::optional<Rect> SafeArea::SafeAnchorsIn(const Component& child) {
  auto* parent = dynamic_cast<RectTransform*>(child.transform().parent());
  if (!parent) return std::nullopt;
  const Canvas* canvas = child.GetComponentInParent<Canvas>();
  const Camera* camera = canvas ? canvas->eventCamera() : nullptr;
  const Rect safe = Screen::Of(child.world()).safeArea();
  const Rect area = parent->rect();
  auto low = RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, {safe.x, safe.y}, camera);
  auto high = RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, {safe.xMax(), safe.yMax()}, camera);
  if (!low || !high || area.width <= 0 || area.height <= 0) return std::nullopt;
  auto anchor = [&](const Vector2& local, int axis) {
    // Local points count from the pivot, so the parent's low corner comes off first: with a left
    // edge of -50 and a width of 100, local -40 gives 0.1.
    return Mathf::Clamp01((local[axis] - Vector2(area.x, area.y)[axis]) / area.size()[axis]);
  };
  Vector2 from(0, 0), to(0, 0);
  for (int axis : {0, 1}) {
    // A parent turned against the screen can swap the two corners, so they are sorted to keep the
    // size from going negative.
    from[axis] = std::min(anchor(*low, axis), anchor(*high, axis));
    to[axis] = std::max(anchor(*low, axis), anchor(*high, axis));
  }
  return Rect{from.x, from.y, to.x - from.x, to.y - from.y};
}

void SafeArea::Follow(int axis) {
  auto* rect = dynamic_cast<RectTransform*>(&transform());
  const std::optional<Rect> safe = rect ? SafeAnchorsIn(*this) : std::nullopt;
  if (!safe) return;
  Vector2 anchorMin = rect->anchorMin(), anchorMax = rect->anchorMax();
  anchorMin[axis] = axis == 0 ? safe->x : safe->y;
  anchorMax[axis] = axis == 0 ? safe->xMax() : safe->yMax();
  Vector2 sizeDelta = rect->sizeDelta(), position = rect->anchoredPosition();
  // With no size delta the size equals the anchors' span; the other axis is written back as read.
  sizeDelta[axis] = 0;
  position[axis] = 0;
  // Only real changes, so that an unchanged screen leaves hasChanged alone.
  if (rect->anchorMin() != anchorMin) rect->SetAnchorMin(anchorMin);
  if (rect->anchorMax() != anchorMax) rect->SetAnchorMax(anchorMax);
  if (rect->sizeDelta() != sizeDelta) rect->SetSizeDelta(sizeDelta);
  if (rect->anchoredPosition() != position) rect->SetAnchoredPosition(position);
}

}  // namespace engine::ui

REFLECT_CLASS(engine::ui::SafeArea, engine::Component);
