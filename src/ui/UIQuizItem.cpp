/*
 * Puts an answer's label, picture and button behind one set of properties. Reads and writes go
 * straight to the parts and no copy is kept here, so a change made to a part directly shows up
 * here as well. The parts do not depend on each other, and any of them can be absent without
 * affecting the other two.
 */
#include "src/ui/UIQuizItem.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace promenade {

std::string UIQuizItem::Text() const { return _text ? _text->text() : std::string(); }

void UIQuizItem::SetText(std::string text) {
  if (_text) _text->SetText(std::move(text));
}

engine::Ref<engine::Sprite> UIQuizItem::Sprite() const { return _image ? _image->sprite : nullptr; }

void UIQuizItem::SetSprite(engine::Ref<engine::Sprite> sprite) {
  if (_image) _image->sprite = sprite;
}

engine::Color UIQuizItem::Color() const { return _image ? _image->color() : engine::Color::white(); }

void UIQuizItem::SetColor(const engine::Color& color) {
  if (_image) _image->SetColor(color);
}

bool UIQuizItem::Interactable() const { return _button && _button->interactable(); }

void UIQuizItem::SetInteractable(bool interactable) {
  if (_button) _button->SetInteractable(interactable);
}

// Actions add up: a second call leaves the first action in place, and one click runs both. A
// missing button is logged because the action could never run.
void UIQuizItem::AddOnClickAction(std::function<void()> action) {
  if (!_button) {
    engine::LogError("UIQuizItem : \"" + gameObject().name() + "\" has no button to click");
    return;
  }
  _button->onClick.AddListener(std::move(action));
}

}  // namespace promenade

using promenade::UIQuizItem;
REFLECT_CLASS(UIQuizItem)
    .field("_text", &UIQuizItem::_text)
    .field("_image", &UIQuizItem::_image)
    .field("_button", &UIQuizItem::_button);
