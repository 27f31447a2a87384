#pragma once
// A slider: a value between a minimum and a maximum, shown by a fill
// rectangle and a handle, set by pressing or dragging along it. Its
// value-changed response runs for every change of the value, whether the
// user, code or a tween made it; setting the value it already has is no
// change.
#include "engine/core/Ref.h"
#include "engine/events/Response.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Response<float> onValueChanged;
  // The fill's right (or top) edge and the handle follow the value, each
  // inside its parent rectangle; pressing maps the pointer into the handle's
  // parent, else the fill's.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  Direction direction() const { return _direction; }
  void SetDirection(Direction direction);
  float minValue() const { return _minValue; }
  void SetMinValue(float value);
  float maxValue() const { return _maxValue; }
  void SetMaxValue(float value);
  bool wholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool whole);

  float value() const { return _value; }
  // Clamped to the range (and rounded with wholeNumbers).
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float normalized);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float value, bool notify);
  float ClampValue(float value) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  int axis() const;
  bool reversed() const;

  Direction _direction = Direction::LeftToRight;
  float _minValue = 0;
  float _maxValue = 1;
  bool _wholeNumbers = false;
  float _value = 0;
  Vector2 _grabOffset{0, 0};  // pointer to handle centre, when the handle itself was grabbed
};

}  // namespace engine::ui
