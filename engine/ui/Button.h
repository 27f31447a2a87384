#pragma once
// A button: its click response runs when a press and release over it make a
// click while it is interactable; the press and release responses run when
// the pointer goes down on it (interactable) and comes up again, so that a
// held button can drive something for as long as it is held.
#include "engine/events/Response.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Response<> onClick;
  Response<> onPress;
  Response<> onRelease;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 protected:
  // A held button switched off is released, so nothing it drives stays held.
  void OnPressLost() override;

 private:
  bool _pressSent = false;
};

}  // namespace engine::ui
