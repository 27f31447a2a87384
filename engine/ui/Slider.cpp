/*
 * Keeps a value within two limits and shows it by moving the anchors of a fill and a handle
 * rectangle. Pointer input runs the other way: UpdateDrag turns the screen point into a fraction
 * of the track, and SetNormalizedValue turns that into a value. Set is where a value is clamped,
 * stored, drawn and announced.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

int Slider::axis() const {
  return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }

void Slider::SetDirection(Direction direction) {
  _direction = direction;
  UpdateVisuals();
}

void Slider::SetMinValue(float value) {
  _minValue = value;
  Set(_value, true);
  // Needed even when Set changes nothing, because the fraction moves with the limits: 5 stands at
  // 0.5 between 0 and 10, but at 0.75 between -10 and 10.
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  _maxValue = value;
  Set(_value, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  _wholeNumbers = whole;
  Set(_value, true);
  UpdateVisuals();
}

float Slider::ClampValue(float value) const {
  // Sorting the limits keeps the clamp valid while the minimum is above the maximum, as can happen
  // between two setter calls.
  float clamped = Mathf::Clamp(value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
  return _wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::Set(float value, bool notify) {
  float clamped = ClampValue(value);
  // An unchanged value ends here, so a listener that writes the same value back does not start a
  // loop.
  if (clamped == _value) return;
  _value = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(_value);
}

float Slider::normalizedValue() const {
  // Equal limits leave no range to divide by.
  if (Mathf::Approximately(_minValue, _maxValue)) return 0;
  return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(Mathf::Lerp(_minValue, _maxValue, normalized)); }

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  int i = axis();
  float at = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 anchorMin(0), anchorMax(1);
    if (reversed()) {
      // Reversed, the fill grows from the far end: at 0.3 it spans 0.7 to 1.
      anchorMin[i] = 1 - at;
    } else {
      anchorMax[i] = at;
    }
    fill->SetAnchorMin(anchorMin);
    fill->SetAnchorMax(anchorMax);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 anchorMin(0), anchorMax(1);
    // Both anchors meet at one point along the axis, so the handle keeps its own length there, and
    // they stretch across the other axis.
    anchorMin[i] = anchorMax[i] = reversed() ? 1 - at : at;
    handle->SetAnchorMin(anchorMin);
    handle->SetAnchorMax(anchorMax);
  }
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  // Called only after the checks, so a slider that cannot be used never takes the pressed state.
  Selectable::OnPointerDown(eventData);
  _grabOffset = Vector2(0);
  RectTransform* handle = handleRect.get();
  if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position)) {
    // Grabbing the handle keeps the grip point under the pointer.
    if (auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.position))
      _grabOffset = *local;
    // Pressing the handle leaves the value alone; it changes only once a drag moves the grip
    // point.
    return;
  }
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(eventData);
}

// Without the threshold even a small movement counts as a drag.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* handle = handleRect.get();
  RectTransform* fill = fillRect.get();
  // The anchors are fractions of the parent, so the pointer is measured in that same rectangle,
  // the handle's parent first and the fill's otherwise.
  RectTransform* area = handle && handle->parentRect() ? handle->parentRect() : fill ? fill->parentRect() : nullptr;
  if (!area || area->rect().size()[axis()] <= 0) return;
  auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position);
  if (!local) return;
  int i = axis();
  // Counts from the track's low corner: in a track from -100 that is 200 long, local 20 with no
  // grab offset gives 120 / 200 = 0.6, or 0.4 when reversed.
  Vector2 point = *local - _grabOffset - Vector2(area->rect().x, area->rect().y);
  float at = Mathf::Clamp01(point[i] / area->rect().size()[i]);
  SetNormalizedValue(reversed() ? 1 - at : at);
}

}  // namespace engine::ui

REFLECT_ENUM(engine::ui::Slider::Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom);
// The limits and wholeNumbers are set through their setters, which clamp the value again and may
// invoke onValueChanged.
REFLECT_CLASS(engine::ui::Slider, engine::ui::Selectable)
    .field("fillRect", &engine::ui::Slider::fillRect)
    .field("handleRect", &engine::ui::Slider::handleRect)
    .field("onValueChanged", &engine::ui::Slider::onValueChanged)
    .property("direction", &engine::ui::Slider::direction, &engine::ui::Slider::SetDirection)
    .property("minValue", &engine::ui::Slider::minValue, &engine::ui::Slider::SetMinValue)
    .property("maxValue", &engine::ui::Slider::maxValue, &engine::ui::Slider::SetMaxValue)
    .property("wholeNumbers", &engine::ui::Slider::wholeNumbers, &engine::ui::Slider::SetWholeNumbers)
    .property("value", &engine::ui::Slider::value, &engine::ui::Slider::SetValueWithoutNotify)
    .method("SetValue", &engine::ui::Slider::SetValue);
