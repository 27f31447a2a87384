/*
 * Keeps the pointer's state over a control and shows it as a tint on a graphic. The pointer
 * handlers and SetInteractable each change one flag and then call ApplyTint, which picks the
 * colour from all of them together. LateUpdate calls it again to catch changes made in the groups
 * above.
 */
#include "engine/ui/Selectable.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Selectable::SetInteractable(bool interactable) {
  _interactable = interactable;
  ApplyTint();
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(gameObject()); }

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  _pointerDown = true;
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  _pointerDown = false;
  ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  _pointerInside = true;
  ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  _pointerInside = false;
  ApplyTint();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
  // Remembered before the flags are cleared, so that OnPressLost runs only for a real press and
  // already sees the control released.
  bool wasDown = _pointerDown;
  _pointerDown = false;
  _pointerInside = false;
  if (wasDown) OnPressLost();
  ApplyTint();
}

// A fading group above may change its switches at any time.
void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
  Graphic* target = targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
  if (!target) return;
  if (transition != Transition::ColorTint) {
    // White replaces whatever tint an earlier transition setting left on the graphic.
    target->SetTint(Color::white());
    return;
  }
  // The order sets the priority: disabled hides pressed, and pressed hides highlighted. Leaving
  // the control while holding it keeps the pressed look, because OnPointerExit does not clear
  // _pointerDown.
  if (!IsInteractable()) {
    target->SetTint(colors.disabledColor);
  } else if (_pointerDown) {
    target->SetTint(colors.pressedColor);
  } else if (_pointerInside) {
    target->SetTint(colors.highlightedColor);
  } else {
    target->SetTint(colors.normalColor);
  }
}

}  // namespace engine::ui

REFLECT_ENUM(engine::ui::Selectable::Transition, None, ColorTint);
REFLECT_RECORD(engine::ui::Selectable::ColorBlock)
    .field("normalColor", &engine::ui::Selectable::ColorBlock::normalColor)
    .field("highlightedColor", &engine::ui::Selectable::ColorBlock::highlightedColor)
    .field("pressedColor", &engine::ui::Selectable::ColorBlock::pressedColor)
    .field("disabledColor", &engine::ui::Selectable::ColorBlock::disabledColor);
// Writing interactable goes through its setter, so the tint follows at once.
REFLECT_CLASS(engine::ui::Selectable, engine::Component)
    .property("interactable", &engine::ui::Selectable::interactable, &engine::ui::Selectable::SetInteractable)
    .field("transition", &engine::ui::Selectable::transition)
    .field("colors", &engine::ui::Selectable::colors)
    .field("targetGraphic", &engine::ui::Selectable::targetGraphic)
    .method("SetInteractable", &engine::ui::Selectable::SetInteractable);
