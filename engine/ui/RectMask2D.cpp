/*
 * Works out what masks leave visible, by walking up the ancestors from one enabled mask to the
 * next. ScreenClip intersects the screen boxes of the whole chain into one area for drawing, while
 * Reveals tests a single point against each mask's rectangle in turn.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>
#include <limits>

#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

namespace {

// Boxes from (0, 0) sized 100 by 100 and from (60, 20) sized 100 by 50 share 40 by 50 at (60, 20).
// Boxes that are apart or only touch give zero size rather than a negative one, so further
// intersections stay empty.
Rect Intersection(const Rect& a, const Rect& b) {
  const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const float width = std::min(a.xMax(), b.xMax()) - x, height = std::min(a.yMax(), b.yMax()) - y;
  if (width <= 0 || height <= 0) return {x, y, 0, 0};
  return {x, y, width, height};
}

RectMask2D* EnabledMaskOn(const GameObject& object) {
  for (RectMask2D* mask : object.GetComponents<RectMask2D>())
    if (mask->enabled()) return mask;
  return nullptr;
}

}  // namespace

RectTransform* RectMask2D::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

RectMask2D* RectMask2D::NearestAbove(const GameObject& object) {
  for (const GameObject* at = &object; at; at = at->parent())
    if (RectMask2D* mask = EnabledMaskOn(*at)) return mask;
  return nullptr;
}

Rect RectMask2D::OwnScreenRect(const Camera* camera) const {
  RectTransform* rect = rectTransform();
  if (!rect) return {};
  // The bounds start inverted, so the first corner sets both.
  Vector2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
  for (const Vector3& corner : rect->GetWorldCorners()) {
    const Vector2 point = RectTransformUtility::WorldToScreenPoint(camera, corner);
    min = glm::min(min, point);
    max = glm::max(max, point);
  }
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

// The search starts at the parent: starting at its own object, an enabled mask would find itself
// and ScreenClip would never end.
RectMask2D* RectMask2D::outer() const {
  const GameObject* parent = gameObject().parent();
  return parent ? NearestAbove(*parent) : nullptr;
}

Rect RectMask2D::ScreenClip(const Camera* camera) const {
  const Rect own = OwnScreenRect(camera);
  const RectMask2D* above = outer();
  return above ? Intersection(own, above->ScreenClip(camera)) : own;
}

// One refusing mask settles it. A point with no mask above the object passes, and a mask without a
// RectTransform refuses nothing.
bool RectMask2D::Reveals(const GameObject& object, const Vector2& screenPoint, const Camera* camera) {
  for (const RectMask2D* mask = NearestAbove(object); mask; mask = mask->outer()) {
    const RectTransform* rect = mask->rectTransform();
    if (rect && !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera)) return false;
  }
  return true;
}

}  // namespace engine::ui

REFLECT_CLASS(engine::ui::RectMask2D, engine::Component);
