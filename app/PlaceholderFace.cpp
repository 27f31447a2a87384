/*
 * Paints a square RGB picture in memory: Fill lays down the shaded background, then DrawLine
 * shapes each text, renders its glyphs and blends them in pixel by pixel. Byte turns the 0 to 1
 * colour values of both steps into stored bytes. Rows are counted with y up, so later lines get
 * smaller baselines.
 */
#include "app/PlaceholderFace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/ui/Font.h"

namespace promenade::app {

namespace {

constexpr float kTitleSize = 44;
constexpr float kLineSize = 26;
constexpr int kGridStep = 64;
constexpr engine::Color kInk{1, 1, 1, 1};

// Clamps before scaling, so sums slightly outside 0 to 1 cannot wrap; 0.5 gives 127.5, stored as
// 128.
std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

// Pixels outside the image are skipped, so a line wider than the picture is cropped at both sides.
void Blend(engine::Image& image, int x, int y, const engine::Color& color, float coverage) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height || coverage <= 0) return;
  std::uint8_t* pixel = image.Row(y) + static_cast<std::size_t>(x) * 3;
  const float mixed[3] = {color.r, color.g, color.b};
  for (int c = 0; c < 3; ++c) pixel[c] = Byte(pixel[c] / 255.0f * (1 - coverage) + mixed[c] * coverage);
}

void Fill(engine::Image& image, const engine::Color& background) {
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const bool frame = x < 6 || y < 6 || x >= image.width - 6 || y >= image.height - 6;
      const bool grid = x % kGridStep == 0 || y % kGridStep == 0;
      std::uint8_t* pixel = image.Row(y) + static_cast<std::size_t>(x) * 3;
      // The frame wins where it crosses the grid.
      const float shade = frame ? 0.55f : grid ? 0.85f : 1.0f;
      pixel[0] = Byte(background.r * shade);
      pixel[1] = Byte(background.g * shade);
      pixel[2] = Byte(background.b * shade);
    }
}

// One line centred on x = width / 2, its baseline at `baseline` (y up).
void DrawLine(engine::Image& image, const engine::ui::Font& font, const std::string& text, float size, float baseline) {
  const std::vector<engine::ui::Font::ShapedGlyph> glyphs = font.Shape(text, size);
  float width = 0;
  for (const auto& glyph : glyphs) width += glyph.advance;
  float pen = (static_cast<float>(image.width) - width) / 2;
  for (const auto& glyph : glyphs) {
    const engine::ui::Font::GlyphBitmap bitmap = font.RenderGlyph(glyph.glyph, size);
    const int left = static_cast<int>(std::lround(pen + glyph.offset.x)) + bitmap.left;
    const int top = static_cast<int>(std::lround(baseline + glyph.offset.y)) + bitmap.top;
    for (int row = 0; row < bitmap.height; ++row)
      for (int column = 0; column < bitmap.width; ++column)
        Blend(image, left + column, top - row, kInk,
              bitmap.coverage[static_cast<std::size_t>(row * bitmap.width + column)] / 255.0f);
    // The pen keeps its fraction and is rounded per glyph, so rounding errors do not add up along
    // the line.
    pen += glyph.advance;
  }
}

}  // namespace

engine::Image PlaceholderFace(const engine::ui::Font& font, const std::vector<std::string>& lines,
                              const engine::Color& background) {
  engine::Image image(kPlaceholderFaceSide, kPlaceholderFaceSide, 3);
  Fill(image, background);
  // The max() keeps the unsigned subtraction from wrapping when there are no lines. Three lines
  // give 61.6 + 72.8 = 134.4, so the first baseline is 323.2 - 44 = 279.2 and the next 217.6.
  const float height = kTitleSize * 1.4f + kLineSize * 1.4f * static_cast<float>(std::max<std::size_t>(lines.size(), 1) - 1);
  float baseline = (static_cast<float>(image.height) + height) / 2 - kTitleSize;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float size = i == 0 ? kTitleSize : kLineSize;
    DrawLine(image, font, lines[i], size, baseline);
    baseline -= size * 1.4f;
  }
  return image;
}

}  // namespace promenade::app
