/*
 * Turns pointer drags into an angle around a centre, and that angle into a value. Start records
 * the centre, radius, angle and rotation once, and OnDrag measures against these and not against
 * the previous position, so errors do not build up over a drag. A centre that moves later is not
 * noticed.
 */
#include "src/ui/UIRadialHandle.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace promenade {

namespace {
engine::Vector2 PlanarPosition(const engine::Transform& transform) {
  const engine::Vector3 position = transform.position();
  return {position.x, position.y};
}

float DegreesOf(engine::Vector2 direction) { return std::atan2(direction.y, direction.x) * engine::Mathf::Rad2Deg; }
}  // namespace

void UIRadialHandle::Start() {
  _origin = PlanarPosition(*gravityCenter);
  const engine::Vector2 offset = PlanarPosition(transform()) - _origin;
  _radius = glm::length(offset);
  _startAngle = DegreesOf(offset);
  _startRotation = transform().eulerAngles();
}

// Leaves _interp alone, so the next accepted drag replaces this value with the one for the
// pointer's angle.
void UIRadialHandle::SetValue(float value) {
  _value = value;
  onValueChanged.Invoke(value);
}

void UIRadialHandle::OnDrag(engine::ui::PointerEventData& eventData) {
  const engine::Vector2 offset = eventData.position - _origin;
  // A pointer right on the centre points nowhere.
  if (offset.x == 0 && offset.y == 0) return;
  const engine::Vector2 direction = glm::normalize(offset);
  float angle = DegreesOf(direction) - _startAngle;
  // Brings the sweep into one positive turn: from a start at 90 degrees, a pointer at 45 gives
  // -45, which becomes 315.
  if (angle < 0) angle += 360;
  const float t = std::clamp(angle / 360, 0.0f, 1.0f);
  // A refused event leaves _interp as it was, so dragging resumes only once the pointer is back
  // near the last accepted angle.
  if (t > effectiveRange || std::abs(_interp - t) >= kMaxJump) return;
  _interp = t;
  // With min 0 and max 100, a quarter turn gives t = 0.25 and the value 25.
  SetValue(min + (max - min) * t);
  const engine::Vector2 onCircle = _origin + direction * _radius;
  transform().SetPosition({onCircle.x, onCircle.y, 0});
  transform().SetRotation(engine::Quaternion::Euler(_startRotation.x, _startRotation.y, _startRotation.z + angle));
}

}  // namespace promenade

using promenade::UIRadialHandle;
REFLECT_CLASS(UIRadialHandle, promenade::UIView)
    .field("gravityCenter", &UIRadialHandle::gravityCenter)
    .field("_value", &UIRadialHandle::_value)
    .field("min", &UIRadialHandle::min)
    .field("max", &UIRadialHandle::max)
    .field("effectiveRange", &UIRadialHandle::effectiveRange)
    .field("onValueChanged", &UIRadialHandle::onValueChanged)
    .method("SetValue", &UIRadialHandle::SetValue);
