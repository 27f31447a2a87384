/*
 * Checks how table cells become values, and the small text and number helpers beside that. Convert
 * sends a text through a real CSV reader and then through a converter, so a test sees what a cell
 * in a file would give. Number reading depends on the culture set on the world, so a test has to
 * choose the culture before it converts.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/CsvReader.h"
#include "engine/text/Culture.h"
#include "src/data/ContentTypeConverter.h"
#include "src/data/FloatConverter.h"
#include "src/data/IntConverter.h"
#include "src/data/Utilities.h"
#include "tests/support/WorldTest.h"

namespace promenade {
namespace {

using Type = Content::ContentType;

class ConvertersTest : public testing::WorldTest {
 protected:
  // Converts the one field of a one-column table.
  template <class T>
  T Convert(const engine::TypeConverter& converter, std::string text) {
    // The quotes keep a text such as 1,234.5 in one field, where a bare comma would split it. The
    // text itself must not contain a quote.
    engine::CsvReader reader("\"" + text + "\"\n");
    EXPECT_TRUE(reader.Read());
    // The cast throws unless the converter returned exactly T, so the type of the result is
    // checked as well as its value.
    return std::any_cast<T>(converter.ConvertFromString(reader.row().fields().at(0), reader.row(), {"cell", 0}));
  }
  void UseCulture(const char* name) { engine::Culture::SetCurrent(world, engine::Culture(name)); }
};

TEST_F(ConvertersTest, ContentTypesAreReadFromWordsInAnyCaseWithOrWithoutAccents) {
  struct Case {
    const char* text;
    Type expected;
  };
  // A hotspot is written PASTILLE in the tables, and the word HOTSPOT is not recognised. Blanks
  // are not trimmed either, so " POI" is unknown.
  const std::vector<Case> cases = {
      {"POI", Type::POI},      {"PASTILLE", Type::HOTSPOT}, {"pastille", Type::HOTSPOT}, {"Image", Type::IMAGE},
      {"AUDIO", Type::AUDIO},  {"vidéo", Type::VIDEO},      {"VIDÉO", Type::VIDEO},      {"TEXTE", Type::UNKNOWN},
      {"HOTSPOT", Type::UNKNOWN}, {"GAME", Type::UNKNOWN},  {"", Type::UNKNOWN},         {"  ", Type::UNKNOWN},
      {" POI", Type::UNKNOWN},
  };
  ContentTypeConverter converter;
  for (const auto& c : cases) EXPECT_EQ(Convert<Type>(converter, c.text), c.expected) << "'" << c.text << "'";
  // Writing uses the type's own name, so a written hotspot does not read back as one.
  EXPECT_EQ(converter.ConvertToString(Type::HOTSPOT, {"type", 0}), "HOTSPOT");
}

TEST_F(ConvertersTest, NumbersFollowTheCurrentCultureAndReadAsZeroWhenBad) {
  FloatConverter floats;
  IntConverter ints;
  UseCulture("fr-FR");
  // The same two texts are read under both cultures, and each is a number in just one of them:
  // French takes a comma before the decimals and a space between groups, American English a point
  // and a comma.
  EXPECT_EQ(Convert<float>(floats, "1 234,5"), 1234.5f);
  EXPECT_EQ(Convert<float>(floats, "1,234.5"), 0.0f);
  UseCulture("en-US");
  EXPECT_EQ(Convert<float>(floats, "1,234.5"), 1234.5f);
  EXPECT_EQ(Convert<float>(floats, "1 234,5"), 0.0f);
  EXPECT_EQ(Convert<float>(floats, "abc"), 0.0f);
  EXPECT_EQ(Convert<float>(floats, ""), 0.0f);
  EXPECT_EQ(Convert<std::int32_t>(ints, ""), 0);
  // Integers may have blanks around them. A fraction gives 0 instead of being cut to 12, and so
  // does a value beyond the 32-bit limit of 2147483647.
  EXPECT_EQ(Convert<std::int32_t>(ints, " 12 "), 12);
  EXPECT_EQ(Convert<std::int32_t>(ints, "-3"), -3);
  EXPECT_EQ(Convert<std::int32_t>(ints, "12.5"), 0);
  EXPECT_EQ(Convert<std::int32_t>(ints, "99999999999"), 0);
  EXPECT_TRUE(log.entries().empty()) << "no error is reported";
}

TEST(Utilities, RemoveDiacriticsDropsNonSpacingMarks) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // An accented letter is split into its base letter and a mark, and the mark is dropped. Letters
  // that do not split, and blanks, stay as they are.
  for (const auto& c : std::vector<Case>{{"Église Saint-Étienne", "Eglise Saint-Etienne"},
                                         {"Noël à l'île", "Noel a l'ile"},
                                         {"e\u0301te\u0301", "ete"},  // already decomposed
                                         {"Øresund", "Øresund"},      // no decomposition
                                         {"Pont Neuf", "Pont Neuf"},
                                         {" \t ", " \t "},
                                         {"", ""}})
    EXPECT_EQ(Utilities::RemoveDiacritics(c.text), c.expected);
}

TEST(Utilities, NearestMultipleRoundsHalvesToEven) {
  struct Case {
    float value, multiple, expected;
  };
  // The value is divided by the multiple, rounded and multiplied back: 12.5 / 5 = 2.5 goes to the
  // even 2 and gives 10, while 17.5 / 5 = 3.5 goes to 4 and gives 20. Values that are not halves
  // go to the nearer multiple: 600 / 320 = 1.875 gives 640.
  for (const auto& c : std::vector<Case>{{7.4f, 5, 5}, {12.5f, 5, 10}, {17.5f, 5, 20}, {-12.5f, 5, -10},
                                         {-13, 5, -15}, {0.74f, 0.5f, 0.5f}, {600, 320, 640}})
    EXPECT_FLOAT_EQ(Utilities::NearestMultiple(c.value, c.multiple), c.expected) << c.value << " by " << c.multiple;
}

TEST(Utilities, FilterStringHoldsTheGivenParts) {
  EXPECT_EQ(Utilities::GetAssetDatabaseFilterString("Pont", "Content", "Quai"), "Pont t:Content l:Quai");
  // The space after the type part stays even when no label follows, so the comparison includes it.
  EXPECT_EQ(Utilities::GetAssetDatabaseFilterString("", "Content", ""), "t:Content ");
  EXPECT_EQ(Utilities::GetAssetDatabaseFilterString("Pont", "", "Quai"), "Pont l:Quai");
  EXPECT_EQ(Utilities::GetAssetDatabaseFilterString("", "", ""), "");
}

}  // namespace
}  // namespace promenade
