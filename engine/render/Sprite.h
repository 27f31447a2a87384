#pragma once
// A rectangle of a texture, in pixels from the texture's bottom-left, with a
// pivot (0 to 1 across the rectangle) and the pixels that make one world unit.
// As a medium, a sprite loads and releases its texture.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite : public Media {
 public:
  // A rectangle of a texture someone else keeps. The rectangle must lie within
  // the texture (std::out_of_range otherwise).
  Sprite(Ref<Texture2D> texture, const Rect& rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
  // The whole of a texture someone else keeps (as the asset store keeps the
  // picture of a tour file), whatever size it turns out to have.
  explicit Sprite(Ref<Texture2D> texture);
  // The whole of a picture file, loaded lazily; the sprite keeps its texture.
  explicit Sprite(std::filesystem::path file);
  // The whole of the given pixels; the sprite keeps its texture.
  explicit Sprite(Image pixels);

  Texture2D* texture() const { return _texture.get(); }
  // For a sprite of a whole picture, the picture's size once known.
  Rect rect() const;
  Vector2 pivot() const { return _pivot; }
  float pixelsPerUnit() const { return _pixelsPerUnit; }
  // The rectangle in texture coordinates (0 to 1, v up).
  Rect textureRect() const;

  bool isLoaded() const override;
  bool Load() override;
  void Release() override;
  const std::string& loadError() const override;

 private:
  explicit Sprite(std::unique_ptr<Texture2D> texture);

  std::unique_ptr<Texture2D> _ownTexture;
  Ref<Texture2D> _texture;
  Rect _rect;
  bool _wholeTexture = false;
  Vector2 _pivot{0.5f, 0.5f};
  float _pixelsPerUnit = 100;
};

}  // namespace engine
