#pragma once
// The pictures of the glyphs that labels draw, packed in rows into one
// texture per World, each rendered once per font and pixel size. When the
// texture is full it starts afresh and the glyphs still needed are rendered
// again as they are asked for.
#include <cstdint>
#include <map>
#include <tuple>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/World.h"
#include "engine/ui/Font.h"

namespace engine::ui {

class GlyphAtlas {
 public:
  struct Entry {
    Rect uv;             // in the texture, 0 to 1
    Vector2 size;        // in pixels
    Vector2 bearing;     // from the glyph's origin to the picture's upper-left corner, pixels, y up
  };

  static constexpr int kSize = 1024;

  GlyphAtlas();
  static GlyphAtlas& Of(World& world) { return world.State<GlyphAtlas>(); }

  // The glyph's picture at the size; renders it on first use.
  const Entry& Get(const Font& font, std::uint32_t glyph, float pixelSize);
  Texture2D& texture() { return _texture; }
  // Counts the fresh starts; glyphs got before a fresh start are gone.
  int generation() const { return _generation; }
  // The middle of a white block kept in the texture: a plain coloured
  // rectangle drawn from it shares the labels' texture, and so their draw.
  Vector2 whiteUV() const { return _whiteUV; }

 private:
  using Key = std::tuple<std::uint64_t, std::uint32_t, int>;  // font, glyph, size in 1/64 pixel
  void Clear();
  void KeepWhiteBlock();
  bool Reserve(int width, int height, int& x, int& y);

  Texture2D _texture;
  std::map<Key, Entry> _entries;
  int _rowX = 0, _rowY = 0, _rowHeight = 0;
  int _generation = 0;
  Vector2 _whiteUV{0, 0};
};

}  // namespace engine::ui
