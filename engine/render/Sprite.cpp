/*
 * Builds sprites over a texture and passes loading, release and error queries on to it. Every
 * method reads _texture; _ownTexture is set only when the sprite is made from a file or from
 * pixels, and then both point at the same object. A sprite of a whole picture stores no rectangle
 * and asks the texture for its size each time.
 */
#include "engine/render/Sprite.h"

#include <stdexcept>
#include <string>

namespace engine {

Sprite::Sprite(Ref<Texture2D> texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit)
    : _texture(texture), _rect(rect), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit) {
  if (!texture) throw std::invalid_argument("Sprite : a sprite needs a texture");
  // For a file texture, width() and height() read the header here. A file whose header cannot be
  // read reports 0x0, so no rectangle fits and this throws.
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.xMax() > texture->width() ||
      rect.yMax() > texture->height())
    throw std::out_of_range("Sprite : the rectangle (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
                            std::to_string(rect.width) + ", " + std::to_string(rect.height) +
                            ") is not within the texture of " + std::to_string(texture->width()) + "x" +
                            std::to_string(texture->height()));
  SetName(texture->name());
}

Sprite::Sprite(Ref<Texture2D> texture) : _texture(texture), _wholeTexture(true) {
  if (!texture) throw std::invalid_argument("Sprite : a sprite needs a texture");
  SetName(texture->name());
}

Sprite::Sprite(std::filesystem::path file) : Sprite(std::make_unique<Texture2D>(std::move(file))) {}

Sprite::Sprite(Image pixels) : Sprite(std::make_unique<Texture2D>(std::move(pixels))) {}

// _ownTexture is declared before _texture in the class, so it already holds the pointer when get()
// runs; swapping the two would leave _texture empty.
Sprite::Sprite(std::unique_ptr<Texture2D> texture)
    : _ownTexture(std::move(texture)), _texture(_ownTexture.get()), _wholeTexture(true) {
  SetName(_ownTexture->name());
}

Rect Sprite::rect() const {
  if (!_wholeTexture) return _rect;
  return {0, 0, static_cast<float>(_texture->width()), static_cast<float>(_texture->height())};
}

Rect Sprite::textureRect() const {
  Rect pixels = rect();
  const float width = static_cast<float>(_texture->width()), height = static_cast<float>(_texture->height());
  // An unreadable picture is 0x0; the empty rectangle avoids dividing by zero. Otherwise x 64 and
  // width 128 in a 256 wide texture give 0.25 and 0.5.
  if (width <= 0 || height <= 0) return {};
  return {pixels.x / width, pixels.y / height, pixels.width / width, pixels.height / height};
}

bool Sprite::isLoaded() const { return _texture && _texture->isLoaded(); }

bool Sprite::Load() { return _texture && _texture->Load(); }

void Sprite::Release() {
  if (_texture) _texture->Release();
}

const std::string& Sprite::loadError() const {
  // Static, because the caller gets a reference that must outlive this call.
  static const std::string gone = "the sprite's texture is gone";
  return _texture ? _texture->loadError() : gone;
}

}  // namespace engine
