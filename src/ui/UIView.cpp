/*
 * Keeps one visibility flag and starts a transition whenever Show or Hide is called. Both go
 * through RunTransition, which looks up Fade or Slide in the table Awake fills. The type, duration
 * and direction are read at each call, so changing them while the view is shown also changes how
 * it hides. Awake must have run first, since it finds the components and records the position that
 * slides start from.
 */
#include "src/ui/UIView.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"

namespace promenade {

namespace {
void ReportMissing(const engine::Component& view, const std::string& what) {
  engine::LogError("UIView : \"" + view.gameObject().name() + "\" has no " + what);
}
}  // namespace

void UIView::Awake() {
  _isVisible = false;
  _rectTransform = GetComponent<engine::ui::RectTransform>();
  if (_rectTransform) {
    // Slide treats this as the hidden position, so it must be read before anything moves the
    // rectangle.
    _initialAnchoredPos = _rectTransform->anchoredPosition();
  } else {
    ReportMissing(*this, "UI rectangle");
  }
  // A missing group is not reported here: Slide does not use one, and Fade reports it when needed.
  _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
  _transitionMethods = {{Transition::FADE, &UIView::Fade}, {Transition::SLIDE, &UIView::Slide}};
}

void UIView::Show() {
  _onBeforeShow.Invoke();
  _isVisible = true;
  RunTransition(true);
}

// The flag is already false when _onAfterHide runs, so a Toggle called from that response shows
// the view again.
void UIView::Hide() {
  _isVisible = false;
  RunTransition(false);
  _onAfterHide.Invoke();
}

void UIView::Toggle() {
  if (_isVisible) {
    Hide();
  } else {
    Show();
  }
}

void UIView::RunTransition(bool in) {
  auto method = _transitionMethods.find(transitionType);
  if (method == _transitionMethods.end()) {
    // Made at creation, which waits for the object's first activation.
    engine::LogError("UIView : \"" + gameObject().name() + "\" is not created yet: its object has never been active");
    return;
  }
  (this->*method->second)(in);
}

void UIView::Fade(bool fadeIn) {
  if (!_canvasGroup) return ReportMissing(*this, "fading group to fade");
  // A view fading out stops taking input at once, while it is still visible.
  _canvasGroup->SetInteractable(fadeIn);
  // An invisible group that still blocked rays would swallow taps meant for whatever lies behind
  // it.
  _canvasGroup->SetBlocksRaycasts(fadeIn);
  engine::ui::UITween::Alpha(*_canvasGroup, fadeIn ? 1.0f : 0.0f, transitionDuration);
}

// Both ends are worked out from the recorded position and not from the present one, so a slide
// interrupted halfway or a repeated Show does not drift. For UP with a recorded y of -200 and a
// height of 200, showing moves to 0 and hiding returns to -200.
void UIView::Slide(bool slideIn) {
  if (!_rectTransform) return ReportMissing(*this, "UI rectangle to slide");
  const engine::Rect& size = _rectTransform->rect();
  const bool vertical = slideDirection == Direction::UP || slideDirection == Direction::DOWN;
  const float start = vertical ? _initialAnchoredPos.y : _initialAnchoredPos.x;
  float end = start;
  if (slideIn) {
    switch (slideDirection) {
      case Direction::UP: end = start + size.height; break;
      case Direction::DOWN: end = start - size.height; break;
      case Direction::LEFT: end = start - size.width; break;
      case Direction::RIGHT: end = start + size.width; break;
    }
  }
  // Only the axis of the slide is animated; the other coordinate is left as it is.
  if (vertical) {
    engine::ui::UITween::AnchoredPositionY(*_rectTransform, end, transitionDuration);
  } else {
    engine::ui::UITween::AnchoredPositionX(*_rectTransform, end, transitionDuration);
  }
}

}  // namespace promenade

REFLECT_ENUM(promenade::UIView::Transition, FADE, SLIDE);
REFLECT_ENUM(promenade::Direction, UP, DOWN, LEFT, RIGHT);

using promenade::UIView;
REFLECT_CLASS(UIView, engine::Component)
    .field("_onBeforeShow", &UIView::_onBeforeShow)
    .field("_onAfterHide", &UIView::_onAfterHide)
    .field("transitionType", &UIView::transitionType)
    .field("transitionDuration", &UIView::transitionDuration)
    .field("slideDirection", &UIView::slideDirection)
    .method("Show", &UIView::Show)
    .method("Hide", &UIView::Hide)
    .method("Toggle", &UIView::Toggle);
