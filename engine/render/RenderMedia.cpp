// Pictures as media of the asset store, and as the pictures of web requests.
// Installed by static initialisers: executables link the engine whole, so a
// tour can name a .png in a texture field and WebRequest::texture() gives a
// Texture2D without the app setting anything up.
#include <memory>
#include <span>
#include <stdexcept>

#include "engine/assets/AssetStore.h"
#include "engine/assets/MediaLoaders.h"
#include "engine/net/WebRequest.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Cubemap.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

REFLECT_CLASS(engine::Texture, engine::Media);
REFLECT_CLASS(engine::Texture2D, engine::Texture);
REFLECT_CLASS(engine::Cubemap, engine::Texture);
REFLECT_CLASS(engine::Sprite, engine::Media);

namespace engine {

namespace {

// Only the header is read, so a missing or broken picture is reported when the
// tour names it, while the pixels wait until they are first needed.
void CheckPictureHeader(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) throw std::runtime_error("the file is missing");
  ReadImageInfo(ReadFileBytes(file));
}

std::unique_ptr<Media> MakeTexture(const MediaSource& source) {
  CheckPictureHeader(source.file);
  return std::make_unique<Texture2D>(source.file);
}

// A sprite of the store's texture of the same file, so both share one picture.
std::unique_ptr<Media> MakeSprite(const MediaSource& source) {
  CheckPictureHeader(source.file);
  auto* texture = source.store.LoadMedia<Texture2D>(source.path);
  if (!texture) throw std::runtime_error("its texture cannot be made");
  return std::make_unique<Sprite>(Ref<Texture2D>(texture));
}

std::unique_ptr<Object> DecodeWebTexture(std::span<const std::uint8_t> bytes) {
  return std::make_unique<Texture2D>(DecodeImage(bytes));
}

// Sprites first: a picture file given where any medium will do is a sprite.
const bool registered = RegisterMediaLoader<Sprite>({".png", ".jpg", ".jpeg"}, MakeSprite) &&
                        RegisterMediaLoader<Texture2D>({".png", ".jpg", ".jpeg"}, MakeTexture) &&
                        (SetTextureDecoder(DecodeWebTexture), true);

}  // namespace

}  // namespace engine
