#pragma once
// A font file: shaping and metrics through HarfBuzz, glyph pictures through
// FreeType. Sizes are in pixels per em (a label's font size); the default font
// is the DejaVu Sans bundled under assets/fonts, which covers the accented
// letters of French, German, Spanish and Italian, unless the tour's look
// names a font of its own.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

struct hb_font_t;  // HarfBuzz's, declared at global scope as in its headers

namespace engine {
class World;
}

namespace engine::ui {

class Font : public Object {
 public:
  struct Metrics {
    float ascender;    // baseline to the top of the tallest letters, positive
    float descender;   // baseline to the bottom of descenders, negative
    float lineHeight;  // baseline to baseline
  };
  struct ShapedGlyph {
    std::uint32_t glyph;    // index in the font
    std::uint32_t cluster;  // byte offset of its character in the shaped text
    float advance;          // pen movement after the glyph
    Vector2 offset;         // from the pen position to the glyph's origin
  };
  struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;  // from the glyph's origin to the bitmap's upper-left corner (y up)
    std::vector<std::uint8_t> coverage;  // rows from the top, one byte a pixel
  };

  // Reads a TrueType or OpenType file; throws std::runtime_error naming the
  // file when it can not.
  explicit Font(const std::string& path);
  ~Font() override;

  // The font of every text that names none, loaded once per World: the
  // tour's when its look names one ("font"), else the bundled font.
  static Font& Default(World& world);
  // Where the bundled font is looked for, in order: beside an installed
  // executable (<prefix>/share/promenade/fonts), then the source tree.
  static std::vector<std::string> DefaultFontCandidates();
  // The first candidate that is a file; none when the font is nowhere.
  static std::optional<std::string> FindDefaultFont();
  // The font found, else the last candidate (so the error names it).
  static std::string DefaultFontPath();

  bool HasCharacter(char32_t character) const;
  // The pen's advance after the character at the size; none when the font
  // has no glyph for it.
  std::optional<float> GetCharacterAdvance(char32_t character, float size) const;
  Metrics GetMetrics(float size) const;
  // Shapes one line of UTF-8 text (kerning, combining accents placed on
  // their letters).
  std::vector<ShapedGlyph> Shape(std::string_view utf8, float size) const;
  // The glyph's coverage at the size in pixels.
  GlyphBitmap RenderGlyph(std::uint32_t glyph, float pixelSize) const;

 private:
  struct Faces;
  struct HbFontDeleter {
    void operator()(::hb_font_t* font) const;
  };
  ::hb_font_t* FontAt(float size) const;

  std::unique_ptr<Faces> _faces;
  mutable std::map<int, std::unique_ptr<::hb_font_t, HbFontDeleter>> _sized;  // by size in 1/64 pixel
};

}  // namespace engine::ui
