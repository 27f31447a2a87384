/*
 * Decides whether the quiz is offered for the current POI and audience, and points the click at
 * one event. Setup reads both at the moment it is called, so a later change shows only after
 * another call. Start must have found the button before Setup offers the quiz, because the click
 * is bound through that reference.
 */
#include "src/ui/UIQuizButton.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "src/data/Content.h"
#include "src/data/ContentVariable.h"
#include "src/data/Event.h"

namespace promenade {

void UIQuizButton::Start() { _button = GetComponent<engine::ui::Button>(); }

void UIQuizButton::Setup() {
  const engine::Ref<Content> poi = _currentPOIVariable->Value();
  const bool offered = IsOffered(poi.get());
  SetOffered(offered);
  if (!offered) return;
  // Without this, each further call would add a listener and one click would raise the events of
  // earlier POIs too.
  _button->onClick.RemoveAllListeners();
  _button->onClick.AddListener([event = EventFor(poi)] {
    if (event) event->Raise();
  });
}

bool UIQuizButton::IsOffered(const Content* poi) const {
  return Content::CurrentAudience() == Content::Audience::CHILD && poi != _excludePOI.get();
}

void UIQuizButton::SetOffered(bool offered) {
  _canvasGroup->SetAlpha(offered ? 1.0f : 0.0f);
  _canvasGroup->SetInteractable(offered);
  _canvasGroup->SetBlocksRaycasts(offered);
}

// A binding to an empty event still counts as found: the click then does nothing instead of
// raising the default event.
engine::Ref<Event> UIQuizButton::EventFor(const engine::Ref<Content>& poi) const {
  auto binding = _bindings.find(poi);
  return binding != _bindings.end() ? binding->second : _defaultEvent;
}

}  // namespace promenade

using promenade::UIQuizButton;
REFLECT_CLASS(UIQuizButton, promenade::UIView)
    .field("_currentPOIVariable", &UIQuizButton::_currentPOIVariable)
    .field("_excludePOI", &UIQuizButton::_excludePOI)
    .field("_defaultEvent", &UIQuizButton::_defaultEvent)
    .field("_bindings", &UIQuizButton::_bindings)
    .method("Setup", &UIQuizButton::Setup);
