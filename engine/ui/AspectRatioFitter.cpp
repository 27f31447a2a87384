/*
 * Fit derives the size from the parent's rectangle and writes it with centred anchors and pivot.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void AspectRatioFitter::Fit() {
  auto* rect = dynamic_cast<RectTransform*>(&transform());
  auto* parent = rect ? dynamic_cast<RectTransform*>(transform().parent()) : nullptr;
  // Written as a negation so that NaN is rejected along with zero and negative ratios.
  if (!parent || !(aspectRatio > 0)) return;
  const Vector2 room = parent->rect().size();
  // In an 800 by 600 parent, ratio 2 gives min(800, 1200) = 800 and a height of 400; ratio 1 gives
  // 600 by 600.
  const float width = std::min(room.x, room.y * aspectRatio);
  const Vector2 size(width, width / aspectRatio);
  const Vector2 centre(0.5f, 0.5f);
  // Only real changes, so that an unchanged layout leaves hasChanged alone.
  if (rect->anchorMin() != centre) rect->SetAnchorMin(centre);
  if (rect->anchorMax() != centre) rect->SetAnchorMax(centre);
  if (rect->pivot() != centre) rect->SetPivot(centre);
  if (rect->anchoredPosition() != Vector2(0, 0)) rect->SetAnchoredPosition(Vector2(0, 0));
  // With both anchors at one point, sizeDelta is the size itself.
  if (rect->sizeDelta() != size) rect->SetSizeDelta(size);
}

}  // namespace engine::ui

REFLECT_CLASS(engine::ui::AspectRatioFitter, engine::Component)
    .field("aspectRatio", &engine::ui::AspectRatioFitter::aspectRatio);
