/*
 * Presses and releases are paired through _pressSent: onRelease runs only after an onPress, and
 * once for each, whether the pointer comes up or the press is lost.
 */
#include "engine/ui/Button.h"
#include "engine/reflect/Reflect.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  _pressSent = true;
  onPress.Invoke();
}

void Button::OnPointerUp(PointerEventData& eventData) {
  Selectable::OnPointerUp(eventData);
  // Interactability is not tested here, so a button disabled while held still gets its release.
  if (eventData.button != PointerEventData::InputButton::Left) return;
  OnPressLost();
}

void Button::OnPressLost() {
  if (!_pressSent) return;
  // Cleared first, so a response that leads back here cannot release twice.
  _pressSent = false;
  onRelease.Invoke();
}

}  // namespace engine::ui

REFLECT_CLASS(engine::ui::Button, engine::ui::Selectable)
    .field("onClick", &engine::ui::Button::onClick)
    .field("onPress", &engine::ui::Button::onPress)
    .field("onRelease", &engine::ui::Button::onRelease);
