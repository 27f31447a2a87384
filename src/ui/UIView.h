#pragma once
// The base of every screen, panel, dialog and widget group: a UI rectangle
// shown and hidden by a fade of its fading group or a slide of its rectangle,
// with a response run first thing when it is shown and one run last thing
// when it is hidden. The flag changes at once; the alpha or the position
// follows over transitionDuration on the World's tweens.
//
// The scene lays a view out as it must look before its first Show: a hidden
// FADE view at alpha 0 and neither interactable nor blocking pointer rays, a
// hidden SLIDE view at its hidden position (where it is when created).
#include <cstdint>
#include <map>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/Response.h"
#include "engine/reflect/Access.h"
#include "engine/scene/Component.h"
#include "src/ui/Direction.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace promenade {

class UIView : public engine::Component {
 public:
  enum class Transition : std::int32_t { FADE = 0, SLIDE = 1 };

  // Runs _onBeforeShow (which still sees the old IsVisible), then shows.
  void Show();
  // Hides, then runs _onAfterHide at once, not when the transition ends.
  void Hide();
  void Toggle();
  bool IsVisible() const { return _isVisible; }

  engine::Response<> _onBeforeShow;
  engine::Response<> _onAfterHide;
  Transition transitionType = Transition::FADE;
  float transitionDuration = 0.75f;  // seconds
  Direction slideDirection = Direction::UP;

 protected:
  void Awake() override;

  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;

 private:
  REFLECTED(UIView);
  using TransitionMethod = void (UIView::*)(bool);

  void Fade(bool fadeIn);
  void Slide(bool slideIn);
  void RunTransition(bool in);

  bool _isVisible = false;
  engine::Ref<engine::ui::RectTransform> _rectTransform;
  engine::Vector2 _initialAnchoredPos{0, 0};
  std::map<Transition, TransitionMethod> _transitionMethods;
};

}  // namespace promenade
