// A tour's look may bring its own font: every text of the standard scene then
// uses it instead of the bundled one, and a font file that cannot be used is a
// problem of tour.json, where the look names it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/DefaultTour.h"
#include "app/ValidateCommand.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "tests/support/TourFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::ui::Font;
using promenade::testing::TourFolder;

// Debian's fonts-dejavu-core; too large to keep a copy among the fixtures.
const fs::path kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

void WriteTourWithFont(TourFolder& tour, const std::string& font) {
  tour.Write("tour.json", R"({"name": "Two squares", "languages": ["FRENCH", "ENGLISH"],
  "look": {"accent": "#8e24aa",
           "font": ")" + font + R"("}})");
}

std::string Validated(const fs::path& tour) {
  std::ostringstream out, err;
  promenade::RunValidate(tour, out, err);
  return out.str() + err.str();
}

TEST(LookFont, EveryTextOfTheStandardSceneUsesTheToursFont) {
  if (!fs::is_regular_file(kSerif)) GTEST_SKIP() << kSerif << " is not installed (fonts-dejavu-core)";
  TourFolder tour("two-places");
  fs::create_directories(tour.path() / "media/fonts");
  fs::copy_file(kSerif, tour.path() / "media/fonts/Serif.ttf");
  WriteTourWithFont(tour, "media/fonts/Serif.ttf");
  EXPECT_THAT(Validated(tour.path()), ::testing::MatchesRegex("tour \"Two squares\": [^\n]*: no problems\n"));

  engine::World world;
  engine::AssetStore& store = engine::AssetStore::Of(world);
  store.SetStandardApp(promenade::StandardAppFolder());
  ASSERT_TRUE(store.Open(tour.path()));
  ASSERT_EQ(store.problems(), engine::Problems{});
  store.LoadScene(store.tour().startScene, false);

  const std::string toursFont = store.tour().font.string();
  EXPECT_EQ(fs::canonical(toursFont), fs::canonical(tour.path() / "media/fonts/Serif.ttf"));
  const auto texts = world.FindObjectsOfType<engine::ui::Text>(true);
  ASSERT_GT(texts.size(), 10u);
  for (const engine::ui::Text* text : texts) EXPECT_EQ(text->font().name(), toursFont) << text->gameObject().name();
  for (const engine::ui::TextMesh* mesh : world.FindObjectsOfType<engine::ui::TextMesh>(true))
    EXPECT_EQ(mesh->font().name(), toursFont) << mesh->gameObject().name();
  // The serif letters are drawn, not only named: their widths are the serif font's.
  const Font bundled(Font::DefaultFontPath());
  EXPECT_NE(texts.front()->font().GetCharacterAdvance(U'a', 20), bundled.GetCharacterAdvance(U'a', 20));
}

TEST(LookFont, AFontFileThatCannotBeUsedIsAProblemOfTourJsonAndTheBundledFontStays) {
  struct Case {
    const char* font;
    const char* written;  // the file written at that path; none: no file
    const char* message;
  };
  const Case cases[] = {
      {"media/fonts/none.ttf", nullptr, "the look's font: missing file \"media/fonts/none.ttf\""},
      {"media/fonts/notes.ttf", "not a font", "the look's font \"media/fonts/notes.ttf\" can not be read as a font file"},
      {"media/fonts/empty.ttf", "", "the look's font \"media/fonts/empty.ttf\" can not be read as a font file"},
      {"media", nullptr, "the look's font: \"media\" is a folder, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    TourFolder tour("two-places");
    if (c.written) tour.Write(c.font, c.written);
    WriteTourWithFont(tour, c.font);
    const std::string expected = std::string("tour.json:3:20: /look/font: ") + c.message + "\n";
    EXPECT_THAT(Validated(tour.path()), ::testing::HasSubstr(expected));

    engine::World world;
    engine::AssetStore& store = engine::AssetStore::Of(world);
    store.SetStandardApp(promenade::StandardAppFolder());
    store.SetLogProblems(false);
    ASSERT_TRUE(store.Open(tour.path()));
    ASSERT_EQ(store.problems().size(), 1u);
    EXPECT_EQ(store.problems()[0].ToString() + "\n", expected);
    EXPECT_EQ(Font::Default(world).name(), Font::DefaultFontPath());
  }
}

}  // namespace
