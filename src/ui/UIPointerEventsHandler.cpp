/*
 * Turns press and release into a held state that Update polls each frame. While held, the value is
 * ramped first and then handed to the hold response, so the response gets the value already
 * advanced and bounded for that frame.
 */
#include "src/ui/UIPointerEventsHandler.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"

namespace promenade {

void UIPointerEventsHandler::OnPointerDown(engine::ui::PointerEventData&) {
  _holding = true;
  _onPointerDown.Invoke();
}

void UIPointerEventsHandler::OnPointerUp(engine::ui::PointerEventData&) {
  _holding = false;
  // Reset before the release response runs, so a response that reads Value gets startValue, not
  // the value the hold reached.
  if (useValues) _value = startValue;
  _onPointerUp.Invoke();
}

void UIPointerEventsHandler::Update() {
  if (!_holding) return;
  if (useValues) Ramp(world().deltaTime());
  _onPointerHold.Invoke(_value);
}

void UIPointerEventsHandler::Ramp(float deltaTime) {
  // Scaling by the frame time makes the ramp independent of frame rate: at step 2, a frame of 0.5
  // s takes 4.5 to 5.5, which a maxValue of 5 then cuts to 5.
  _value += step * deltaTime;
  if (useMin) _value = std::max(_value, minValue);
  if (useMax) _value = std::min(_value, maxValue);
}

}  // namespace promenade

using promenade::UIPointerEventsHandler;
REFLECT_CLASS(UIPointerEventsHandler)
    .field("_onPointerDown", &UIPointerEventsHandler::_onPointerDown)
    .field("_onPointerHold", &UIPointerEventsHandler::_onPointerHold)
    .field("_onPointerUp", &UIPointerEventsHandler::_onPointerUp)
    .field("_onMinReached", &UIPointerEventsHandler::_onMinReached)
    .field("_onMaxReached", &UIPointerEventsHandler::_onMaxReached)
    .field("useValues", &UIPointerEventsHandler::useValues)
    .field("useMin", &UIPointerEventsHandler::useMin)
    .field("minValue", &UIPointerEventsHandler::minValue)
    .field("useMax", &UIPointerEventsHandler::useMax)
    .field("maxValue", &UIPointerEventsHandler::maxValue)
    .field("startValue", &UIPointerEventsHandler::startValue)
    .field("step", &UIPointerEventsHandler::step);
