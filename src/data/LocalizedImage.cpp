#include "src/data/LocalizedImage.h"

#include <type_traits>

#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"

namespace promenade {

namespace {
// The engine sprite the image shows for a sprite of the tour: the sprite
// itself once the tour's sprites are the engine's, until then one made from
// the stand-in medium's picture file and kept in `made`.
template <class TourSprite>
engine::Sprite* PictureOf(TourSprite* sprite, std::unique_ptr<engine::Sprite>& made) {
  if constexpr (std::is_base_of_v<engine::Sprite, TourSprite>) {
    return sprite;
  } else {
    made = sprite ? std::make_unique<engine::Sprite>(sprite->file()) : nullptr;
    return made.get();
  }
}
}  // namespace

void LocalizedImage::Awake() {
  _imgComponent = GetComponent<engine::ui::Image>();
  _sprite.UpdateAvailableLanguages();
}

void LocalizedImage::OnEnable() {
  _subscription.Subscribe(*this, [this] { Refresh(); });
}

void LocalizedImage::OnDisable() { _subscription.Unsubscribe(); }

void LocalizedImage::Start() { Refresh(); }

void LocalizedImage::Refresh() {
  _imgComponent->sprite = PictureOf(_sprite.CurrentTranslation().get(), _picture);
}

}  // namespace promenade

using promenade::LocalizedImage;
REFLECT_CLASS(LocalizedImage).field("_sprite", &LocalizedImage::_sprite);
