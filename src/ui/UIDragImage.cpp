/*
 * Moves a picture with the pointer and locks it onto a target once it comes close enough.
 * OnBeginDrag stores the grip offset that OnDrag adds to each pointer position, and OnDrag calls
 * Place when the distance test passes. The placed flag then stops further drags until Reset clears
 * it.
 */
#include "src/ui/UIDragImage.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"

namespace promenade {

namespace {
constexpr float kHiddenScale = 3;
constexpr float kHideDuration = 1;  // seconds
}  // namespace

void UIDragImage::Awake() { _feedback.UpdateAvailableLanguages(); }

void UIDragImage::Start() {
  // Reset returns here, so it must not run before Start: the stored position is the origin until
  // then.
  _initialPos = transform().position();
  _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
}

std::string UIDragImage::Feedback() const { return _feedback.CurrentTranslation().value_or(""); }

void UIDragImage::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  const engine::Vector3 position = transform().position();
  // A picture at (100, 50) gripped at (110, 45) gives (-10, 5); with the pointer at (200, 100) it
  // then stands at (190, 105).
  _offset = engine::Vector2(position.x, position.y) - eventData.position;
}

void UIDragImage::OnDrag(engine::ui::PointerEventData& eventData) {
  if (_placed) return;
  const engine::Vector2 grip = eventData.position + _offset;
  transform().SetPosition({grip.x, grip.y, 0});
  if (!_targetTransform) return;  // a scene without the target: the picture is never placed
  // In device-independent units, so a finger's precision counts alike on every screen.
  const float units = glm::distance(transform().position(), _targetTransform->position()) /
                      engine::Screen::Of(world()).devicePixelRatio();
  // 24 pixels at a pixel ratio of 3 are 8 units, which locks at a validation distance of 10; at a
  // ratio of 2 they are 12 and do not.
  if (units < _validationDistance) Place();
}

void UIDragImage::Place() {
  transform().SetPosition(_targetTransform->position());
  // Set before the response runs, since the game's view checks IsPlaced inside it.
  _placed = true;
  if (_hideOnPlaced) Hide();
  _onPlaced.Invoke(*this);
}

void UIDragImage::Hide() {
  engine::ui::UITween::Scale(transform(), kHiddenScale, kHideDuration);
  // Without a canvas group the picture only grows: it neither fades nor stops taking input.
  if (!_canvasGroup) return;
  engine::ui::UITween::Alpha(*_canvasGroup, 0, kHideDuration);
  SetTakesInput(false);
}

void UIDragImage::Reset() {
  transform().SetPosition(_initialPos);
  transform().SetLocalScale({1, 1, 1});
  if (_canvasGroup) _canvasGroup->SetAlpha(1);
  SetTakesInput(true);
  _placed = false;
}

void UIDragImage::SetTakesInput(bool takesInput) {
  if (!_canvasGroup) return;
  _canvasGroup->SetInteractable(takesInput);
  _canvasGroup->SetBlocksRaycasts(takesInput);
}

}  // namespace promenade

using promenade::UIDragImage;
REFLECT_CLASS(UIDragImage)
    .field("_targetTransform", &UIDragImage::_targetTransform)
    .field("_validationDistance", &UIDragImage::_validationDistance)
    .field("_hideOnPlaced", &UIDragImage::_hideOnPlaced)
    .field("_feedback", &UIDragImage::_feedback)
    .field("_onPlaced", &UIDragImage::_onPlaced)
    .method("Reset", &UIDragImage::Reset);
