/*
 * Moves a rectangle's stretched anchors into the safe area one axis at a time, working from the
 * saved anchors so that repeated passes do not shrink them further.
 */
#include "engine/ui/SafeAnchors.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

namespace engine::ui {

void SafeAnchors::OnEnable() {
  Follow(0);
  Follow(1);
}

void SafeAnchors::Follow(int axis) {
  auto* rect = dynamic_cast<RectTransform*>(&transform());
  if (!rect) return;
  // Both axes are saved on the first call, before either is changed.
  if (!_anchorMin) {
    _anchorMin = rect->anchorMin();
    _anchorMax = rect->anchorMax();
  }
  if ((*_anchorMin)[axis] == (*_anchorMax)[axis]) return;  // pinned: its slide must leave the screen
  const std::optional<Rect> safe = SafeArea::SafeAnchorsIn(*this);
  if (!safe) return;
  const float low = axis == 0 ? safe->x : safe->y;
  const float size = axis == 0 ? safe->width : safe->height;
  Vector2 anchorMin = rect->anchorMin(), anchorMax = rect->anchorMax();
  // Saved anchors 0 and 1 in a safe range from 0.1 of size 0.8 become 0.1 and 0.9.
  anchorMin[axis] = low + (*_anchorMin)[axis] * size;
  anchorMax[axis] = low + (*_anchorMax)[axis] * size;
  // Only real changes, so that an unchanged screen leaves hasChanged alone.
  if (rect->anchorMin() != anchorMin) rect->SetAnchorMin(anchorMin);
  if (rect->anchorMax() != anchorMax) rect->SetAnchorMax(anchorMax);
}

}  // namespace engine::ui

REFLECT_CLASS(engine::ui::SafeAnchors, engine::Component);
