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

void SafeArea::Follow(int axis) {
  auto* rect = dynamic_cast<RectTransform*>(&transform());
  auto* parent = rect ? dynamic_cast<RectTransform*>(transform().parent()) : nullptr;
  if (!parent) return;
  const Canvas* canvas = GetComponentInParent<Canvas>();
  const Camera* camera = canvas ? canvas->eventCamera() : nullptr;
  const Rect safe = Screen::Of(world()).safeArea();
  const Rect area = parent->rect();
  auto low = RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, {safe.x, safe.y}, camera);
  auto high = RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, {safe.xMax(), safe.yMax()}, camera);
  if (!low || !high || area.size()[axis] <= 0) return;
  auto anchor = [&](const Vector2& local) {
    return Mathf::Clamp01((local[axis] - Vector2(area.x, area.y)[axis]) / area.size()[axis]);
  };
  Vector2 anchorMin = rect->anchorMin(), anchorMax = rect->anchorMax();
  anchorMin[axis] = std::min(anchor(*low), anchor(*high));
  anchorMax[axis] = std::max(anchor(*low), anchor(*high));
  Vector2 sizeDelta = rect->sizeDelta(), position = rect->anchoredPosition();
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
