/*
 * Packs glyph coverage into one texture and remembers where each glyph went. Get looks the glyph
 * up; on a miss it renders the bitmap, has Reserve claim a place on the current row and copies the
 * pixels there. When Reserve finds no room, Clear empties the map and the texture, raises the
 * generation and puts the white block back before the glyph is tried again.
 */
#include "engine/ui/GlyphAtlas.h"

#include <cmath>
#include <vector>

namespace engine::ui {

namespace {
constexpr int kPadding = 1;  // keeps neighbours out of a glyph's filtered edge
}

GlyphAtlas::GlyphAtlas() : _texture(kSize, kSize) {
  _texture.SetName("Glyph atlas");  // starts clear
  KeepWhiteBlock();
}

void GlyphAtlas::Clear() {
  _entries.clear();
  ++_generation;
  _rowX = _rowY = _rowHeight = 0;
  _texture.SetPixels(std::vector<Color>(static_cast<std::size_t>(kSize) * kSize, Color::clear()));
  KeepWhiteBlock();
}

// Four texels a side, so that filtering at the middle reads white alone.
void GlyphAtlas::KeepWhiteBlock() {
  constexpr int kBlock = 4;
  int x = 0, y = 0;
  Reserve(kBlock, kBlock, x, y);
  _texture.SetPixels(x, y, kBlock, kBlock, std::vector<Color>(kBlock * kBlock, Color::white()));
  _texture.Apply();
  // In an empty atlas the block starts at texel 1, 1, so this gives 3/1024 on both axes, the
  // corner where its four inner texels meet.
  _whiteUV = Vector2(x + kBlock / 2.0f, y + kBlock / 2.0f) / static_cast<float>(kSize);
}

bool GlyphAtlas::Reserve(int width, int height, int& x, int& y) {
  if (width + kPadding > kSize || height + kPadding > kSize) return false;
  // A new row starts past the tallest glyph of the finished one; what was left at that row's end
  // is not used again.
  if (_rowX + width + kPadding > kSize) {
    _rowY += _rowHeight;
    _rowX = 0;
    _rowHeight = 0;
  }
  if (_rowY + height + kPadding > kSize) return false;
  x = _rowX + kPadding;
  y = _rowY + kPadding;
  _rowX += width + kPadding;
  _rowHeight = std::max(_rowHeight, height + kPadding);
  return true;
}

const GlyphAtlas::Entry& GlyphAtlas::Get(const Font& font, std::uint32_t glyph, float pixelSize) {
  // Sizes within the same 1/64 pixel step share a picture: 12.5 and 12.501 both give 800.
  Key key{font.instanceId(), glyph, static_cast<int>(std::lround(pixelSize * 64))};
  if (auto found = _entries.find(key); found != _entries.end()) return found->second;

  Font::GlyphBitmap bitmap = font.RenderGlyph(glyph, pixelSize);
  int x = 0, y = 0;
  if (!Reserve(bitmap.width, bitmap.height, x, y)) {
    Clear();
    if (!Reserve(bitmap.width, bitmap.height, x, y)) bitmap = {};  // larger than the whole atlas: drawn as nothing
  }
  Entry entry{{}, Vector2(bitmap.width, bitmap.height), Vector2(bitmap.left, bitmap.top)};
  if (bitmap.width > 0 && bitmap.height > 0) {
    // Coverage rows come from the top; texture rows count from the bottom.
    std::vector<Color> pixels(bitmap.coverage.size());
    for (int row = 0; row < bitmap.height; ++row)
      for (int column = 0; column < bitmap.width; ++column)
        pixels[static_cast<std::size_t>((bitmap.height - 1 - row) * bitmap.width + column)] = {
            1, 1, 1, bitmap.coverage[static_cast<std::size_t>(row * bitmap.width + column)] / 255.0f};
    _texture.SetPixels(x, y, bitmap.width, bitmap.height, pixels);
    _texture.Apply();
    entry.uv = {static_cast<float>(x) / kSize, static_cast<float>(y) / kSize, static_cast<float>(bitmap.width) / kSize,
                static_cast<float>(bitmap.height) / kSize};
  }
  // The reference points into the map, so it holds only until a later call has to clear the atlas.
  return _entries.emplace(key, entry).first->second;
}

}  // namespace engine::ui
