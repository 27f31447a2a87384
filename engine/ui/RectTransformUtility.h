#pragma once
// Conversions between screen points and UI rectangles. Without a camera the
// rectangle belongs to a screen-space overlay canvas, where world positions
// are screen pixels; a point is then read straight through the screen.
#include <optional>

#include "engine/ui/RectTransform.h"

namespace engine::ui::RectTransformUtility {

// The point in the rectangle's local space (origin at its pivot) that lies
// under the screen point; none when the rectangle's plane is edge-on.
std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint);
// The screen point of a world position on an overlay canvas.
inline Vector2 WorldToScreenPoint(const Vector3& world) { return {world.x, world.y}; }

}  // namespace engine::ui::RectTransformUtility
