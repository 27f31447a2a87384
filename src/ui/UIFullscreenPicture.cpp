#include "src/ui/UIFullscreenPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace promenade {

namespace {
constexpr float kWheelStep = 1.25f;  // zoom factor per wheel notch
}

void UIFullscreenPicture::ShowSprite(Sprite* sprite) {
  if (!sprite) {
    engine::LogError("UIFullscreenPicture : No picture to show on \"" + gameObject().name() + "\"");
    return;
  }
  if (engine::ui::Image* picture = _picture.get()) {
    picture->sprite = engine::Ref<Sprite>(sprite);
    picture->preserveAspect = true;
  }
  _zoom = 1;
  _pan = {0, 0};
  Apply();
}

engine::Vector2 UIFullscreenPicture::LocalPoint(engine::Vector2 screenPoint) const {
  const auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
  if (!rect) return screenPoint;
  return engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint).value_or(screenPoint);
}

void UIFullscreenPicture::ZoomAbout(engine::Vector2 screenPoint, float zoom) {
  const float to = std::clamp(zoom, 1.0f, std::max(maxZoom, 1.0f));
  const engine::Vector2 at = LocalPoint(screenPoint);
  // The picture's point under `at` stays there: at = pan + zoom * q for the same q.
  const float ratio = to / _zoom;
  _pan = at + (_pan - at) * ratio;
  _zoom = to;
  Apply();
}

void UIFullscreenPicture::MoveBy(engine::Vector2 screenFrom, engine::Vector2 screenTo) {
  _pan += LocalPoint(screenTo) - LocalPoint(screenFrom);
  Apply();
}

// Scales the picture and keeps its edges beyond the view's: zoomed by z, it
// may move (z - 1) / 2 of the view's size each way.
void UIFullscreenPicture::Apply() {
  engine::ui::Image* picture = _picture.get();
  const auto* view = gameObject().GetComponent<engine::ui::RectTransform>();
  if (!picture || !view) return;
  const engine::Vector2 room = view->rect().size() * ((_zoom - 1) / 2);
  _pan = {std::clamp(_pan.x, -room.x, room.x), std::clamp(_pan.y, -room.y, room.y)};
  auto* rect = picture->rectTransform();
  rect->SetAnchoredPosition(_pan);
  picture->gameObject().transform().SetLocalScale({_zoom, _zoom, 1});
}

void UIFullscreenPicture::OnPointerClick(engine::ui::PointerEventData& eventData) {
  // Every second tap of a quick run: taps in a row zoom in, out, in.
  if (eventData.clickCount % 2 != 0) return;
  ZoomAbout(eventData.position, _zoom > 1.01f ? 1.0f : doubleTapZoom);
}

void UIFullscreenPicture::OnDrag(engine::ui::PointerEventData& eventData) {
  if (engine::Input::Of(world()).touchCount() >= 2) return;  // the pinch in Update moves it
  MoveBy(eventData.position - eventData.delta, eventData.position);
}

void UIFullscreenPicture::OnScroll(engine::ui::PointerEventData& eventData) {
  ZoomAbout(eventData.position, _zoom * std::pow(kWheelStep, eventData.scrollDelta.y));
}

// Two fingers: the change of their distance zooms, the move of their middle pans.
void UIFullscreenPicture::Update() {
  if (!IsVisible()) return;
  const engine::Input& input = engine::Input::Of(world());
  if (input.touchCount() < 2) return;
  const engine::Touch& first = input.GetTouch(0);
  const engine::Touch& second = input.GetTouch(1);
  const engine::Vector2 before[2] = {first.position - first.deltaPosition, second.position - second.deltaPosition};
  const float was = glm::length(before[0] - before[1]);
  const float now = glm::length(first.position - second.position);
  const engine::Vector2 middleBefore = (before[0] + before[1]) * 0.5f;
  const engine::Vector2 middle = (first.position + second.position) * 0.5f;
  if (was > 1 && now > 1) ZoomAbout(middleBefore, _zoom * now / was);
  MoveBy(middleBefore, middle);
}

}  // namespace promenade

using promenade::UIFullscreenPicture;
REFLECT_CLASS(UIFullscreenPicture, promenade::UIView)
    .field("_picture", &UIFullscreenPicture::_picture)
    .field("maxZoom", &UIFullscreenPicture::maxZoom)
    .field("doubleTapZoom", &UIFullscreenPicture::doubleTapZoom)
    .getter("zoom", &UIFullscreenPicture::zoom)
    .method("ShowSprite", &UIFullscreenPicture::ShowSprite);
