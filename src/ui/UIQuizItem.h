#pragma once
// One answer of a quiz, on the root of the answer template: its label, its
// picture and the button that chooses it. Each part may be missing (the
// button only when no click action is added); the properties then read as
// the empty string, no sprite, white and not interactable, and writes do
// nothing.
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "engine/scene/Component.h"

namespace engine {
class Sprite;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace promenade {

class UIQuizItem : public engine::Component {
 public:
  std::string Text() const;
  void SetText(std::string text);
  engine::Ref<engine::Sprite> Sprite() const;
  void SetSprite(engine::Ref<engine::Sprite> sprite);
  engine::Color Color() const;
  void SetColor(const engine::Color& color);
  bool Interactable() const;
  void SetInteractable(bool interactable);

  void AddOnClickAction(std::function<void()> action);

  engine::Ref<engine::ui::Text> _text;
  engine::Ref<engine::ui::Image> _image;
  engine::Ref<engine::ui::Button> _button;

 private:
  REFLECTED(UIQuizItem);
};

}  // namespace promenade
