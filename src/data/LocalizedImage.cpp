/*
 * Awake finds the image and fits the sprite entries to the languages on offer; Start and the
 * subscription's callback then both go through Refresh, which needs the image found in Awake.
 */
#include "src/data/LocalizedImage.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"

namespace promenade {

void LocalizedImage::Awake() {
  _imgComponent = GetComponent<Image>();
  _sprite.UpdateAvailableLanguages();
}

void LocalizedImage::OnEnable() {
  _subscription.Subscribe(*this, [this] { Refresh(); });
}

void LocalizedImage::OnDisable() { _subscription.Unsubscribe(); }

void LocalizedImage::Start() { Refresh(); }

void LocalizedImage::Refresh() { _imgComponent->SetSprite(_sprite.CurrentTranslation()); }

}  // namespace promenade

using promenade::LocalizedImage;
REFLECT_CLASS(LocalizedImage).field("_sprite", &LocalizedImage::_sprite);
