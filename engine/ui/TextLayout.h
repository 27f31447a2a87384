#pragma once
// Lays text out in a rectangle: shapes each paragraph with the font, wraps
// lines at spaces (a word longer than a line is broken between letters),
// shortens cut lines with an ellipsis when asked, and aligns the lines.
// Positions are in the rectangle's space, y up.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/core/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

struct TextSettings {
  float fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;      // lines wider than the rectangle wrap
  bool truncate = true;  // lines below the rectangle are dropped (the first line always stays)
  float lineSpacing = 1;
  // Where the text is cut (a line wider than the rectangle, or lines dropped
  // below it), the last line shown ends in an ellipsis, within the rectangle.
  bool ellipsis = false;
};

struct TextLayout {
  struct Glyph {
    std::uint32_t glyph;
    Vector2 origin;          // where the glyph's origin sits, on its line's baseline
    std::size_t byteOffset;  // of its character in the text
  };
  struct Line {
    std::size_t firstGlyph = 0, glyphCount = 0;
    float width = 0;  // without trailing spaces
    float baseline = 0;
  };
  std::vector<Glyph> glyphs;
  std::vector<Line> lines;
  float width = 0;   // the widest line
  float height = 0;  // every line, spacing included
};

TextLayout LayOutText(const Font& font, std::string_view text, const TextSettings& settings, const Rect& area);

}  // namespace engine::ui
