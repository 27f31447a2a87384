/*
 * Breaks text into lines and gives every glyph its place in the rectangle. LineBreaker first
 * collects lines whose glyphs are measured from the line's own start. LayOutText then decides how
 * many lines show, shortens those that need an ellipsis, and only after that aligns them, because
 * alignment depends on the final widths and line count.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <limits>

namespace engine::ui {

namespace {

// A glyph before alignment: its origin from the line's start, where the pen
// stands after it, and whether it is a space.
struct PendingGlyph {
  TextLayout::Glyph glyph;
  float end = 0;
  bool space = false;
};

struct PendingLine {
  std::vector<PendingGlyph> glyphs;
  // The pen after the last glyph of a word: spaces between words count, trailing ones do not.
  float width = 0;
};

class LineBreaker {
 public:
  LineBreaker(float maxWidth, std::vector<PendingLine>& lines) : _maxWidth(maxWidth), _lines(lines) {}

  // One paragraph, shaped as a whole: words are runs of glyphs up to and
  // including the spaces after them.
  void Paragraph(const std::vector<Font::ShapedGlyph>& shaped, std::string_view paragraph, std::size_t offset) {
    // Every paragraph opens a line, even an empty one, so a blank line in the text keeps its
    // height.
    _lines.emplace_back();
    _pen = 0;
    std::size_t start = 0;
    // For "ab  cd" with one glyph per character, the first word starts at 0, ends at 2, and its
    // spaces run to 4, where the next starts. Leading spaces make a word of no letters.
    while (start < shaped.size()) {
      std::size_t end = start;
      while (end < shaped.size() && !IsSpace(paragraph, shaped[end])) ++end;
      std::size_t wordEnd = end;
      while (end < shaped.size() && IsSpace(paragraph, shaped[end])) ++end;
      Word(shaped, start, wordEnd, end, offset);
      start = end;
    }
  }

 private:
  static bool IsSpace(std::string_view paragraph, const Font::ShapedGlyph& glyph) {
    return glyph.cluster < paragraph.size() && (paragraph[glyph.cluster] == ' ' || paragraph[glyph.cluster] == '\t');
  }

  static float Advance(const std::vector<Font::ShapedGlyph>& shaped, std::size_t from, std::size_t to) {
    float sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += shaped[i].advance;
    return sum;
  }

  void Word(const std::vector<Font::ShapedGlyph>& shaped, std::size_t start, std::size_t wordEnd, std::size_t end,
            std::size_t offset) {
    float wordWidth = Advance(shaped, start, wordEnd);
    // Only the letters must fit; the spaces after them may run past the edge. With a width of 100
    // and the pen at 60, a word of 40 stays and one of 45 moves down. The test on _pen avoids an
    // empty line before a word that already starts one.
    if (_pen > 0 && _pen + wordWidth > _maxWidth) NewLine();
    for (std::size_t i = start; i < end; ++i) {
      bool inWord = i < wordEnd;
      // A word wider than a whole line breaks between its letters.
      if (inWord && _pen > 0 && _pen + shaped[i].advance > _maxWidth && !SameCluster(shaped, i)) NewLine();
      Place(shaped[i], offset, !inWord);
      if (inWord) _lines.back().width = _pen;
    }
  }

  // Glyphs of one cluster, such as a letter and its accent, must not be parted by a line break.
  static bool SameCluster(const std::vector<Font::ShapedGlyph>& shaped, std::size_t i) {
    return i > 0 && shaped[i].cluster == shaped[i - 1].cluster;
  }

  void Place(const Font::ShapedGlyph& glyph, std::size_t offset, bool space) {
    // The cluster counts from the paragraph's start, so adding the offset gives a position in the
    // whole text.
    const TextLayout::Glyph placed{glyph.glyph, Vector2(_pen, 0) + glyph.offset, offset + glyph.cluster};
    _pen += glyph.advance;
    _lines.back().glyphs.push_back({placed, _pen, space});
  }

  void NewLine() {
    _lines.emplace_back();
    _pen = 0;
  }

  float _maxWidth;
  std::vector<PendingLine>& _lines;
  float _pen = 0;
};

// Cuts the line so that it ends in an ellipsis within maxWidth: whole
// characters only (a letter keeps its accents), no spaces before the
// ellipsis. The ellipsis alone stays when nothing else fits.
void Ellipsize(PendingLine& line, const std::vector<Font::ShapedGlyph>& ellipsis, float maxWidth) {
  float ellipsisWidth = 0;
  for (const Font::ShapedGlyph& glyph : ellipsis) ellipsisWidth += glyph.advance;
  std::vector<PendingGlyph>& glyphs = line.glyphs;
  auto penAt = [&](std::size_t kept) { return kept == 0 ? 0.0f : glyphs[kept - 1].end; };
  const std::size_t cutAt = glyphs.empty() ? 0 : glyphs.back().glyph.byteOffset + 1;
  // Glyphs ending at 10, 20, 30 and 40 with an ellipsis of 15 and a maxWidth of 50: four would
  // need 55, three need 45, so three stay and the line becomes 45 wide. Were the third a space,
  // two would stay.
  std::size_t kept = glyphs.size();
  auto splitsCluster = [&](std::size_t k) {
    return k > 0 && k < glyphs.size() && glyphs[k].glyph.byteOffset == glyphs[k - 1].glyph.byteOffset;
  };
  while (kept > 0 && (penAt(kept) + ellipsisWidth > maxWidth || glyphs[kept - 1].space || splitsCluster(kept))) --kept;
  // The ellipsis takes the text position of the first glyph removed, so this must be read before
  // the resize. If none is removed, it is placed just after the last glyph's offset.
  const std::size_t byteOffset = kept < glyphs.size() ? glyphs[kept].glyph.byteOffset : cutAt;
  glyphs.resize(kept);
  float pen = penAt(kept);
  for (const Font::ShapedGlyph& glyph : ellipsis) {
    const TextLayout::Glyph placed{glyph.glyph, Vector2(pen, 0) + glyph.offset, byteOffset};
    pen += glyph.advance;
    glyphs.push_back({placed, pen, false});
  }
  line.width = pen;
}

std::vector<Font::ShapedGlyph> ShapeEllipsis(const Font& font, float size) {
  return font.Shape(font.HasCharacter(U'\u2026') ? "\u2026" : "...", size);
}

}  // namespace

TextLayout LayOutText(const Font& font, std::string_view text, const TextSettings& settings, const Rect& area) {
  std::vector<PendingLine> pending;
  // Without wrapping no line can exceed the limit, so only newlines break the text.
  float maxWidth = settings.wrap ? std::max(area.width, 0.0f) : std::numeric_limits<float>::infinity();
  LineBreaker breaker(maxWidth, pending);
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Text with "\r\n" line ends would otherwise shape the carriage return as a glyph.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    breaker.Paragraph(font.Shape(paragraph, settings.fontSize), paragraph, start);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }

  Font::Metrics metrics = font.GetMetrics(settings.fontSize);
  float step = metrics.lineHeight * settings.lineSpacing;
  // The loop above adds at least one line even for empty text, so the clamp's range from 1 to the
  // line count is valid. A height of 50 with a step of 20 shows 2 lines; the small addition keeps
  // rounding from dropping a line that fits exactly.
  std::size_t shown = pending.size();
  if (settings.truncate && step > 0)
    shown = std::clamp<std::size_t>(static_cast<std::size_t>((area.height + 1e-3f) / step), 1, pending.size());

  if (settings.ellipsis) {
    const std::vector<Font::ShapedGlyph> ellipsis = ShapeEllipsis(font, settings.fontSize);
    // Taken from the area again, because the outer maxWidth is infinite when wrapping is off.
    const float maxWidth = std::max(area.width, 0.0f);
    for (std::size_t i = 0; i < shown; ++i) {
      // The last line shown gets an ellipsis when lines below it are dropped, even if it fits by
      // itself.
      const bool lastOfCut = i + 1 == shown && shown < pending.size();
      if (lastOfCut || pending[i].width > maxWidth) Ellipsize(pending[i], ellipsis, maxWidth);
    }
  }

  TextLayout layout;
  layout.height = step * static_cast<float>(shown);
  for (std::size_t i = 0; i < shown; ++i) layout.width = std::max(layout.width, pending[i].width);
  // An area from 0 to 100 with 40 of text, aligned to the middle, puts the top at 100 - 60 * 0.5 =
  // 70.
  float blockTop = area.yMax() - (area.height - layout.height) * AlignmentOnAxis(settings.alignment, 1);
  for (std::size_t i = 0; i < shown; ++i) {
    const PendingLine& line = pending[i];
    float left = area.x + (area.width - line.width) * AlignmentOnAxis(settings.alignment, 0);
    // With the top at 70, an ascender of 15 and a step of 20, the baselines are 55, 35 and so on
    // downwards.
    float baseline = blockTop - metrics.ascender - step * static_cast<float>(i);
    // Recorded before the line's glyphs are added, so the current count is the index of its first
    // glyph.
    layout.lines.push_back({layout.glyphs.size(), line.glyphs.size(), line.width, baseline});
    for (const PendingGlyph& pendingGlyph : line.glyphs) {
      const TextLayout::Glyph& glyph = pendingGlyph.glyph;
      layout.glyphs.push_back({glyph.glyph, glyph.origin + Vector2(left, baseline), glyph.byteOffset});
    }
  }
  return layout;
}

}  // namespace engine::ui
