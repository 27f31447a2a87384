#pragma once
// The base of controls the user works: an interactable switch (combined with
// the fading groups above), the pointer's state over it, and a colour tint of
// its target graphic for the normal, highlighted, pressed and disabled looks.
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

class Graphic;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
    Color pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    Color disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
  };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // The graphic tinted; none: the first graphic on the same object.
  Ref<Graphic> targetGraphic;

  bool interactable() const { return _interactable; }
  void SetInteractable(bool interactable);
  // Interactable itself and under no fading group that forbids it.
  bool IsInteractable() const;
  bool isPointerInside() const { return _pointerInside; }
  bool isPointerDown() const { return _pointerDown; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  // The press ended without a pointer-up (the control was switched off while held).
  virtual void OnPressLost() {}

 private:
  void ApplyTint();

  bool _interactable = true;
  bool _pointerInside = false;
  bool _pointerDown = false;
};

}  // namespace engine::ui
