#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine::ui::RectTransformUtility {

std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint) {
  // The line through the screen point along the view direction (world z),
  // met with the rectangle's plane, read in the rectangle's local space.
  Matrix4 toLocal = rect.worldToLocalMatrix();
  Vector3 origin(toLocal * Vector4(screenPoint, 0, 1));
  Vector3 direction(toLocal * Vector4(0, 0, 1, 0));
  if (std::abs(direction.z) < 1e-6f) return std::nullopt;
  float along = -origin.z / direction.z;
  Vector3 hit = origin + direction * along;
  return Vector2(hit.x, hit.y);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint) {
  auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint);
  return local && rect.rect().Contains(*local);
}

}  // namespace engine::ui::RectTransformUtility
