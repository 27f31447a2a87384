#pragma once
// Makes any UI element a hold-to-repeat control: responses on press and
// release, and every frame while held one with Value, which can ramp by
// `step` per second between optional bounds. Value is 0 until the first
// release; from then on every hold starts from startValue.
#include "engine/events/Response.h"
#include "engine/reflect/Access.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "src/data/FloatResponse.h"

namespace promenade {

class UIPointerEventsHandler : public engine::Component,
                               public engine::ui::IPointerDownHandler,
                               public engine::ui::IPointerUpHandler {
 public:
  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;

  float Value() const { return _value; }
  bool holding() const { return _holding; }

  engine::Response<> _onPointerDown;
  FloatResponse _onPointerHold;
  engine::Response<> _onPointerUp;
  // Kept for scenes that set them; reaching a bound runs neither.
  engine::Response<> _onMinReached;
  engine::Response<> _onMaxReached;
  bool useValues = false;
  bool useMin = false;
  float minValue = 0;
  bool useMax = false;
  float maxValue = 0;
  float startValue = 0;
  float step = 0;  // units per second

 protected:
  void Update() override;

 private:
  REFLECTED(UIPointerEventsHandler);
  void Ramp(float deltaTime);

  float _value = 0;
  bool _holding = false;
};

}  // namespace promenade
