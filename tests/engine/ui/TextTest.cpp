/*
 * Checks how a text component measures its string and lays it out in lines: accents, widths and
 * kerning, wrapping, the ellipsis, alignment and dropped lines. Tests change a label's properties
 * and then ask for its layout or preferred size again, so they also rely on a change showing in
 * the next answer. Most expected numbers are worked out from the advances and metrics of the
 * default font, so they follow the font. Byte offsets kept in the glyphs tie a line back to the
 * UTF-8 string it came from.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/ui/Font.h"
#include "tests/support/UITest.h"

namespace {

using engine::ui::Font;
using engine::ui::Text;
using engine::ui::TextAnchor;

class TextTest : public promenade::testing::UITest {
 protected:
  // Every call adds another object called "Label" at the same place, and the earlier ones stay in
  // the world. Expectations built on GetMetrics(20) count on the default size here.
  Text& Label(const std::string& value, engine::Vector2 size, int fontSize = 20) {
    auto& rect = Rect("Label", {400, 300}, size);
    auto& label = rect.gameObject().AddComponent<Text>();
    label.SetText(value);
    label.SetFontSize(fontSize);
    return label;
  }
  // Adds up one code point at a time without shaping, so kerning is left out and a composed é
  // counts as one letter. The characters must be in the font, as a missing advance has no value to
  // add.
  float SumOfAdvances(std::u32string_view text, float size) {
    float sum = 0;
    for (char32_t c : text) sum += font.GetCharacterAdvance(c, size).value();
    return sum;
  }
  Font& font = Font::Default(world);
};

TEST_F(TextTest, TheBundledFontHasTheAccentsOfTheTourLanguages) {
  for (char32_t c : std::u32string(U"éèêëàâäçîïôöùûüÿœæÉÈÊÀÂÇÎÔÙÛÜŒßÄÖñÑáíóúÁÍÓÚìòÌÒ¿¡«»€’"))
    EXPECT_TRUE(font.HasCharacter(c)) << "U+" << std::hex << static_cast<unsigned>(c);
  // U+10FFFD is a private use code point, so no language's text needs a glyph for it.
  EXPECT_FALSE(font.GetCharacterAdvance(U'\U0010FFFD', 20).has_value()) << "no glyph, no advance";
}

TEST_F(TextTest, WidthComesFromTheFontsAdvancesAtTheFontSize) {
  // With advances rounded to the nearest 64th, the doubled one is off by at most 1/64 and the
  // other by 1/128. Together that is 3/128, under the 1/32 allowed.
  EXPECT_NEAR(*font.GetCharacterAdvance(U'é', 40), 2 * *font.GetCharacterAdvance(U'é', 20), 1 / 32.0f)
      << "advances are kept in 64ths of a pixel";
  EXPECT_GT(*font.GetCharacterAdvance(U' ', 20), 0);

  Text& label = Label("été", {300, 40});
  EXPECT_FLOAT_EQ(label.preferredWidth(), SumOfAdvances(U"été", 20));
  // The same label is measured again, so a width remembered from size 20 would fail here.
  label.SetFontSize(40);
  EXPECT_FLOAT_EQ(label.preferredWidth(), SumOfAdvances(U"été", 40));
  label.SetText("AV");
  EXPECT_LT(label.preferredWidth(), SumOfAdvances(U"AV", 40)) << "shaping applies the font's kerning";
  label.SetText("e\u0301te\u0301");  // decomposed accents sit on their letters
  EXPECT_FLOAT_EQ(label.preferredWidth(), SumOfAdvances(U"été", 40));
}

TEST_F(TextTest, LinesWrapAtSpacesAndALongWordBreaksBetweenLetters) {
  float firstLine = Label("Château fort", {1000, 40}).preferredWidth();
  // Five pixels more than the first two words leave no room for the next one, so the break must
  // come after "fort".
  Text& label = Label("Château fort de la ville", {firstLine + 5, 200});
  const auto& layout = label.layout();
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_FLOAT_EQ(layout.lines[0].width, firstLine) << "the trailing space does not count";
  // Offsets count bytes, not letters: "Château fort " has 13 characters but 14 bytes, because â
  // takes two.
  EXPECT_EQ(layout.glyphs[layout.lines[1].firstGlyph].byteOffset, std::string("Château fort ").size());
  // y grows upwards, so a later line has a smaller baseline.
  EXPECT_GT(layout.lines[0].baseline, layout.lines[1].baseline);

  // There is no space to break at, so the word itself is split; the height of 400 leaves room for
  // all its pieces.
  Text& narrow = Label("Schwarzwälderkirschtorte", {60, 400});
  for (const auto& line : narrow.layout().lines) EXPECT_LE(line.width, 60);
  EXPECT_GT(narrow.layout().lines.size(), 3u);

  Text& unwrapped = Label("Château fort de la ville", {50, 200});
  unwrapped.horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  EXPECT_EQ(unwrapped.layout().lines.size(), 1u);
  EXPECT_EQ(Label("Ligne un\nLigne deux", {1000, 200}).layout().lines.size(), 2u);
}

// Long titles at phone widths: a line starts after a space, never inside a
// word that would fit on a line of its own.
TEST_F(TextTest, TitlesWrapBetweenWordsAtEveryWidth) {
  const std::string titles[] = {"Fontaine des Quatre-Saisons", "Église Saint-Aure-des-Remparts",
                                "Halle au blé et marché couvert de la place", "Ancien hôtel de ville (XVIIe siècle)"};
  for (const std::string& title : titles) {
    // The widths are whole numbers that a float holds exactly, so the loop does reach 400 = 60 +
    // 20 × 17.
    for (float width = 60; width <= 400; width += 17) {
      SCOPED_TRACE(testing::Message() << title << " at " << width);
      Text& label = Label(title, {width, 1000});
      const auto& layout = label.layout();
      for (const auto& line : layout.lines) {
        EXPECT_LE(line.width, width + 1e-3);
        const std::size_t start = layout.glyphs[line.firstGlyph].byteOffset;
        // Looking at a single byte is enough: in UTF-8 a space is never part of a longer
        // character.
        if (start == 0 || title[start - 1] == ' ') continue;
        // Inside a word: only one too long for a whole line.
        const std::size_t wordStart = title.rfind(' ', start) == std::string::npos ? 0 : title.rfind(' ', start) + 1;
        // Words are bounded by spaces alone, so a hyphenated name counts as one. In "Église
        // Saint-Aure-des-Remparts" the É takes two bytes, the space is byte 7 and the second word
        // starts at 8. No space follows it, so find gives npos, and substr stops at the end of the
        // title.
        const std::string word = title.substr(wordStart, title.find(' ', start) - wordStart);
        EXPECT_GT(Label(word, {1000, 40}).preferredWidth(), width) << "broke \"" << word << "\"";
      }
      label.gameObject().SetActive(false);
    }
  }
}

TEST_F(TextTest, ACutTextEndsInAnEllipsisWithinItsRectangle) {
  // A layout holds glyphs rather than characters, so the ellipsis is recognised by the glyph that
  // shaping gives it.
  const std::uint32_t ellipsis = font.Shape("\u2026", 20).front().glyph;
  const float lineHeight = font.GetMetrics(20).lineHeight;
  // Without wrapping it is the width that cuts the text, with wrapping the height: 2.2 line
  // heights hold two whole lines and lose the rest, while 3 hold all of the shorter title.
  const struct {
    const char* name;
    const char* text;
    engine::Vector2 size;
    bool wrap;
    bool cut;
  } cases[] = {
      {"one line, too long", "Fontaine des Quatre-Saisons", {120, 40}, false, true},
      {"wrapped, lines dropped below", "Fontaine des Quatre-Saisons et son lavoir", {150, lineHeight * 2.2f}, true, true},
      {"cut just after a space", "Fontaine des Quatre", {0, 40}, false, true},
      {"narrower than the ellipsis", "Fontaine", {4, 40}, false, true},
      {"it fits", "Fontaine", {300, 40}, false, false},
      {"it fits, wrapped", "Fontaine des Quatre-Saisons", {150, lineHeight * 3}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Vector2 size = c.size;
    // A width of 0 in the table is replaced by a measured one, which puts the cut close behind the
    // space after "des".
    if (size.x == 0) size.x = Label("Fontaine des ", {1000, 40}).preferredWidth() + 2;
    Text& label = Label(c.text, size);
    label.horizontalOverflow = c.wrap ? Text::HorizontalWrapMode::Wrap : Text::HorizontalWrapMode::Overflow;
    // Read before the switch is set, so the second layout below must differ from one already made.
    EXPECT_NE(label.layout().glyphs.back().glyph, ellipsis) << "only where asked for";
    label.ellipsis = true;
    const auto& layout = label.layout();
    ASSERT_FALSE(layout.glyphs.empty());
    // Works both ways: a cut text must end in the ellipsis, and one that fits must not.
    EXPECT_EQ(layout.glyphs.back().glyph == ellipsis, c.cut);
    if (!c.cut) continue;
    const auto& last = layout.lines.back();
    // The 4 pixel case is left out, as the ellipsis alone is wider than that.
    if (size.x >= 20) {
      EXPECT_LE(last.width, size.x + 1e-3) << "within the rectangle";
    }
    // With the ellipsis alone on the line, the index below would point before the line's first
    // glyph.
    if (last.glyphCount > 1) {
      const std::size_t before = layout.glyphs[last.firstGlyph + last.glyphCount - 2].byteOffset;
      EXPECT_NE(c.text[before], ' ') << "no space before the ellipsis";
    }
    label.gameObject().SetActive(false);
  }
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
  Text& label = Label("Città", {300, 100});
  const engine::Rect area = label.rectTransform()->rect();
  float width = label.preferredWidth();
  struct Case {
    TextAnchor anchor;
    float left;
  } cases[] = {{TextAnchor::UpperLeft, area.x},
               {TextAnchor::MiddleCenter, area.center().x - width / 2},
               {TextAnchor::LowerRight, area.xMax() - width}};
  Font::Metrics metrics = font.GetMetrics(20);
  for (const Case& c : cases) {
    label.alignment = c.anchor;
    const auto& layout = label.layout();
    EXPECT_NEAR(layout.glyphs.front().origin.x, c.left, 1e-3);
    // The baseline lies one ascender below the top of the line. For an area from y -50 to 50, an
    // ascender of 18 and a line height of 24, that gives 50 - 18 = 32 at the top, 12 - 18 = -6 in
    // the middle and -50 + 24 - 18 = -44 at the bottom.
    float expectedBaseline = c.anchor == TextAnchor::UpperLeft    ? area.yMax() - metrics.ascender
                             : c.anchor == TextAnchor::MiddleCenter ? area.center().y + metrics.lineHeight / 2 - metrics.ascender
                                                                    : area.y + metrics.lineHeight - metrics.ascender;
    EXPECT_NEAR(layout.lines.front().baseline, expectedBaseline, 1e-3);
  }
}

TEST_F(TextTest, LinesBelowTheRectangleAreDroppedUnlessItOverflows) {
  float lineHeight = font.GetMetrics(20).lineHeight;
  // Two and a half line heights: the third line would hang out by half its height, and is dropped
  // whole.
  Text& label = Label("un\ndeux\ntrois", {300, lineHeight * 2.5f});
  EXPECT_EQ(label.layout().lines.size(), 2u);
  EXPECT_FLOAT_EQ(label.preferredHeight(), lineHeight * 3) << "the preferred height counts every line";
  label.verticalOverflow = Text::VerticalWrapMode::Overflow;
  EXPECT_EQ(label.layout().lines.size(), 3u);
  label.lineSpacing = 2;
  // The spacing multiplies the height of each line, the last one included: 3 lines × 2 = 6.
  EXPECT_FLOAT_EQ(label.preferredHeight(), lineHeight * 6);
}

}  // namespace
