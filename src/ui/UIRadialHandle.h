#pragma once
// A knob handle dragged around a centre point: the handle follows the pointer
// on its circle, turns with it, and maps the angle swept from where it stood
// before its first frame to a value from min to max over a full turn. Only
// effectiveRange of the turn is usable, and a drag event that jumps 36
// degrees or more (crossing the start angle) is ignored, so the value never
// wraps from max to min. Screen positions count as world positions, as on a
// canvas drawn over the screen.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "engine/ui/EventHandlers.h"
#include "src/data/FloatResponse.h"
#include "src/ui/UIView.h"

namespace engine::ui {
class RectTransform;
}

namespace promenade {

class UIRadialHandle : public UIView, public engine::ui::IDragHandler {
 public:
  // The largest change of the turned fraction one drag event may make.
  static constexpr float kMaxJump = 0.1f;

  float Value() const { return _value; }
  // Runs onValueChanged with the value; the handle stays where it is.
  void SetValue(float value);

  void OnDrag(engine::ui::PointerEventData& eventData) override;

  engine::Ref<engine::ui::RectTransform> gravityCenter;
  float min = 0;
  float max = 100;
  float effectiveRange = 1;  // fraction of a turn
  FloatResponse onValueChanged;

 protected:
  void Start() override;

 private:
  REFLECTED(UIRadialHandle);

  float _value = 0;
  engine::Vector2 _origin{0, 0};
  float _radius = 0;
  float _startAngle = 0;  // degrees
  engine::Vector3 _startRotation{0, 0, 0};
  float _interp = 0;  // fraction of a turn
};

}  // namespace promenade
