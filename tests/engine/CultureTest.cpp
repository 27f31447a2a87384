/*
 * Checks how numbers are read and written under a named culture, and how the current culture is
 * chosen. Parsing gives no value for text that does not fit the culture or the type, while a
 * culture name without data throws. The current culture is a setting of the running world, so it
 * lasts no longer than that world does.
 */
#include "engine/text/Culture.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace {

struct FloatCase {
  const char* culture;
  const char* text;
  std::optional<float> expected;
};

TEST(Culture, ParsesFloatsInTheCulturesOwnSeparators) {
  // The same text can be a number in one culture and nothing in another: 1.5 fails in French, 1
  // 234,5 fails in English. Blank text, trailing letters and a double sign fail as well, and a
  // value too large for a float gives nothing instead of infinity.
  const std::vector<FloatCase> cases = {
      {"fr-FR", "1 234,5", 1234.5f},
      {"fr-FR", "1\u202f234,5", 1234.5f},  // the narrow no-break space French writes
      {"fr-FR", "1\u00a0234,5", 1234.5f},
      {"fr-FR", "  -0,25\t", -0.25f},
      {"fr-FR", "+3", 3.0f},
      {"fr-FR", "1,5E3", 1500.0f},
      {"fr-FR", "1.5", std::nullopt},  // the English decimal point is not French
      {"en-US", "1,234.5", 1234.5f},
      {"en-US", "1 234,5", std::nullopt},
      {"en-US", "-1.5e-2", -0.015f},
      {"en-US", "", std::nullopt},
      {"en-US", "   ", std::nullopt},
      {"en-US", "abc", std::nullopt},
      {"en-US", "12abc", std::nullopt},
      {"en-US", "+-3", std::nullopt},
      {"en-US", "1e50", std::nullopt},  // beyond the 32-bit range
  };
  for (const auto& c : cases) {
    engine::Culture culture(c.culture);
    EXPECT_EQ(culture.ParseFloat(c.text), c.expected) << c.culture << " '" << c.text << "'";
  }
}

TEST(Culture, ParsesIntegersWithoutSeparatorsOrExponents) {
  engine::Culture english("en-US");
  EXPECT_EQ(english.ParseInt(" 12 "), 12);
  EXPECT_EQ(english.ParseInt("-7"), -7);
  EXPECT_EQ(english.ParseInt("+7"), 7);
  // The largest 32-bit value must pass, and the list below holds the next one up, which must fail
  // rather than wrap round.
  EXPECT_EQ(english.ParseInt("2147483647"), 2147483647);
  for (const char* bad : {"", "12.5", "1,234", "1e3", "2147483648", "seven"})
    EXPECT_EQ(english.ParseInt(bad), std::nullopt) << "'" << bad << "'";
}

TEST(Culture, FormatsWhatItParses) {
  engine::Culture french("fr-FR");
  // Formatting uses the culture's decimal comma but puts no separator between thousands, though
  // parsing accepts one.
  EXPECT_EQ(french.Format(-1234.5f), "-1234,5");
  // 0.1 has no exact binary form, so enough digits must be written to read back the very same
  // float.
  EXPECT_EQ(french.ParseFloat(french.Format(0.1f)), 0.1f);
  EXPECT_EQ(engine::Culture("en-US").Format(std::int32_t{-42}), "-42");
}

TEST(Culture, IsAWorldSettingThatStartsAsTheSystemLocale) {
  {
    engine::World world;
    EXPECT_EQ(engine::Culture::Current().name(), engine::Culture::System().name());
    engine::Culture::SetCurrent(world, engine::Culture("fr-FR"));
    EXPECT_EQ(engine::Culture::Current().name(), "fr-FR");
  }
  engine::World next;
  // The French setting went with the first world, so the new one is back at the system's culture.
  EXPECT_EQ(engine::Culture::Current().name(), engine::Culture::System().name());
}

// Messages name a culture as an author writes it, whatever the system adds.
TEST(Culture, IsNamedAsAnAuthorWritesIt) {
  const std::pair<const char*, const char*> kNames[] = {
      {"fr_FR", "fr-FR"}, {"en_US_POSIX", "en-US"}, {"en-US-u-va-posix", "en-US"}, {"de", "de"}, {"sr_Latn_RS", "sr-Latn-RS"}};
  for (const auto& [given, named] : kNames) EXPECT_EQ(engine::Culture(given).name(), named) << given;
}

TEST(Culture, RefusesNamesWithoutData) {
  EXPECT_THROW(engine::Culture("zz-QQ"), std::invalid_argument);
  EXPECT_EQ(engine::Culture("fr_FR").name(), "fr-FR");
}

}  // namespace
