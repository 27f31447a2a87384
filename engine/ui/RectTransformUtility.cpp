/*
 * Finds where the line through a screen point meets a rectangle's plane, and builds the
 * local-point lookup and the containment test on that one result, so a missed plane yields no
 * local point and counts as outside.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace engine::ui::RectTransformUtility {

std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                          const Camera* camera) {
  // Without a camera the line runs through the screen point along world z,
  // either way, so a rectangle anywhere in depth is met.
  Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray(Vector3(screenPoint, 0), Vector3(0, 0, 1));
  Vector3 normal = rect.forward();
  float facing = glm::dot(normal, ray.direction);
  // A plane seen edge-on gives a dot product near zero, and dividing by it would throw the point
  // to a huge distance.
  if (std::abs(facing) < 1e-6f) return std::nullopt;
  // The distance along the ray: a plane 10 units off along its normal, met with a facing of 0.5,
  // is reached after 20.
  float along = glm::dot(rect.position() - ray.origin, normal) / facing;
  if (camera && along < 0) return std::nullopt;
  return ray.GetPoint(along);
}

std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                          const Camera* camera) {
  auto world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
  if (!world) return std::nullopt;
  return Vector2(rect.InverseTransformPoint(*world));
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera) {
  auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
  return local && rect.rect().Contains(*local);
}

Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world) {
  return camera ? Vector2(camera->WorldToScreenPoint(world)) : Vector2(world);
}

}  // namespace engine::ui::RectTransformUtility
