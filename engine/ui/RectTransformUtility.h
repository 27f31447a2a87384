#pragma once
// Conversions between screen points and UI rectangles. Without a camera the
// rectangle belongs to a screen-space overlay canvas, where world positions
// are screen pixels and a point is read straight through the screen; with
// one, along the camera's ray through the point.
#include <optional>

#include "engine/ui/RectTransform.h"

namespace engine {
class Camera;
}

namespace engine::ui::RectTransformUtility {

// The world point of the rectangle's plane under the screen point; none when
// the plane is edge-on to the view or (with a camera) behind it.
std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                          const Camera* camera = nullptr);
// The same point in the rectangle's local space (origin at its pivot).
std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                          const Camera* camera = nullptr);
bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera = nullptr);
Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);

}  // namespace engine::ui::RectTransformUtility
