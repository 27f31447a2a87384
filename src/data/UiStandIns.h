#pragma once
// Stand-ins for the UI toolkit's text label and image (engine/ui), which are
// not on this branch yet: a component holding a string, one holding a
// sprite. LocalizedText and LocalizedImage move onto the real components
// when the toolkit lands; the aliases at the end are what they use.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "src/data/Media.h"

namespace promenade {

namespace standin {
class TextLabel : public engine::Component {
 public:
  const std::string& text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }

 private:
  std::string _text;
};

class Image : public engine::Component {
 public:
  const engine::Ref<Sprite>& sprite() const { return _sprite; }
  void SetSprite(engine::Ref<Sprite> sprite) { _sprite = std::move(sprite); }

 private:
  engine::Ref<Sprite> _sprite;
};
}  // namespace standin

using TextLabel = standin::TextLabel;
using Image = standin::Image;

}  // namespace promenade
