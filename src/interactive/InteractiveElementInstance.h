#pragma once
// The component on an element's scene instance that receives the pointer
// events and routes each one: dropped while the element's viewpoint is
// locked; a click first ends the hover (pointer exit); then the global
// actions' event (unless the element ignores them), then the element's own.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "src/interactive/InteractiveElement.h"
#include "src/interactive/InteractiveElementGlobalActions.h"
#include "src/viewer/Pano.h"

namespace tavrel::elements {

class InteractiveElementInstance : public engine::Component,
                                   public engine::ui::IPointerClickHandler,
                                   public engine::ui::IPointerDownHandler,
                                   public engine::ui::IPointerUpHandler,
                                   public engine::ui::IPointerEnterHandler,
                                   public engine::ui::IPointerExitHandler {};

template <class T>
class InteractiveElementInstanceOf : public InteractiveElementInstance {
 public:
  engine::Ref<T> element;

  virtual InteractiveElementGlobalActions* globalActions() const { return nullptr; }

  void OnPointerClick(engine::ui::PointerEventData& data) override {
    if (Locked()) return;
    OnPointerExit(data);
    Route(&InteractiveElementGlobalActions::OnClick, &InteractiveElement::OnClick);
  }
  void OnPointerDown(engine::ui::PointerEventData&) override {
    Route(&InteractiveElementGlobalActions::OnPointerDown, &InteractiveElement::OnPointerDown);
  }
  void OnPointerUp(engine::ui::PointerEventData&) override {
    Route(&InteractiveElementGlobalActions::OnPointerUp, &InteractiveElement::OnPointerUp);
  }
  void OnPointerEnter(engine::ui::PointerEventData&) override {
    Route(&InteractiveElementGlobalActions::OnPointerEnter, &InteractiveElement::OnPointerEnter);
  }
  void OnPointerExit(engine::ui::PointerEventData&) override {
    Route(&InteractiveElementGlobalActions::OnPointerExit, &InteractiveElement::OnPointerExit);
  }

 private:
  bool Locked() const {
    Pano* pano = element ? element->pano() : nullptr;
    return pano && pano->locked;
  }
  void Route(InteractiveElementEvent InteractiveElementGlobalActions::*global,
             InteractiveElementEvent InteractiveElement::*own) {
    if (!element || Locked()) return;
    // Held across the handlers: an action may remove the element from its list.
    std::shared_ptr<InteractiveElement> keep = element->weak_from_this().lock();
    InteractiveElement& routed = *element;
    if (!routed.ignoreGlobalActions)
      if (InteractiveElementGlobalActions* actions = globalActions()) (actions->*global).Invoke(&routed);
    (routed.*own).Invoke(&routed);
  }
};

}  // namespace tavrel::elements
