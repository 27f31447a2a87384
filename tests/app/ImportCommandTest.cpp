#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/ValidateCommand.h"
#include "tests/app/CommandRunner.h"
#include "tests/support/TourFolder.h"

namespace promenade {
namespace {

using testing::ReadText;
using testing::RunPromenade;
using testing::ScratchFolder;

const std::string kTable = std::string(PROMENADE_SOURCE_DIR) + "/tests/fixtures/import/table.csv";

nlohmann::json ById(const nlohmann::json& assets, const std::string& id) {
  for (const auto& asset : assets)
    if (asset.at("$id") == id) return asset;
  return nullptr;
}

TEST(ImportCommand, ImportsTheTableAndReportsWhatItCouldNotRead) {
  ScratchFolder scratch("import-table");
  auto output = scratch.path() / "assets.json";
  auto result = RunPromenade({"import", kTable, "-o", output.string(), "--culture", "fr-FR"}, scratch.path());

  EXPECT_EQ(result.exitCode, 1) << "a record was skipped";
  EXPECT_EQ(result.err,
            kTable + ":6:2: warning: 'TEXTE' is no type word (POI, PASTILLE, IMAGE, AUDIO, VIDEO); imported as UNKNOWN\n" +
                kTable + ":7: error: malformed record: a quote is misplaced (quote a field that holds one, and double it); record skipped\n" +
                kTable + ":8:3: warning: 'six' is not a number in fr-FR; imported as 0\n" +
                kTable + ":8:11: warning: 'abc' is not a number in fr-FR; imported as 0\n");
  EXPECT_EQ(result.out, "Imported 5 contents from " + kTable + " into " + output.string() +
                            " (3 warnings, 1 record skipped)\n");

  auto assets = nlohmann::json::parse(ReadText(output));
  ASSERT_EQ(assets.size(), 5u);
  auto poi = ById(assets, "poi-pont");
  EXPECT_EQ(poi.at("$class"), "Content");
  EXPECT_EQ(poi.at("type"), "POI");
  EXPECT_EQ(poi.at("index"), 1);
  EXPECT_EQ(poi.at("_localizedTitle"), (nlohmann::json{{"FRENCH", "Le Pont Neuf"}, {"ENGLISH", "The New Bridge"}}));
  EXPECT_EQ(poi.at("_localizedChildrenText").at("FRENCH"), "Un très vieux pont !");
  EXPECT_EQ(poi.at("_localizedAdultText").at("ENGLISH"), nullptr) << "an empty cell holds none";
  EXPECT_EQ(poi.at("_localizedAsset").at("FRENCH"), (nlohmann::json{{"$ref", "pano-pont"}}));

  auto hotspot = ById(assets, "hs-statue");
  EXPECT_EQ(hotspot.at("type"), "HOTSPOT");
  EXPECT_EQ(hotspot.at("location"), (nlohmann::json{-12.5, 3.0}));
  EXPECT_EQ(hotspot.at("_localizedAdultText").at("FRENCH"), "Première ligne\r\nseconde ligne, avec virgule");

  auto video = ById(assets, "vid-gravure");
  EXPECT_EQ(video.at("type"), "VIDEO");
  EXPECT_EQ(video.at("credits"), "Musée Carnavalet, Paris");
  EXPECT_EQ(video.at("_localizedChildrenAsset").at("FRENCH"), (nlohmann::json{{"$file", "media/gravure-enfants.webm"}}));

  EXPECT_EQ(ById(assets, "txt-histoire").at("type"), "UNKNOWN");
  auto badNumbers = ById(assets, "hs-bad-number");
  EXPECT_EQ(badNumbers.at("index"), 0);
  EXPECT_EQ(badNumbers.at("location"), (nlohmann::json{0.0, 1234.5}));
  EXPECT_EQ(ById(assets, "bad-quote"), nullptr);
}

TEST(ImportCommand, TheImportedAssetsLoadInATour) {
  promenade::testing::TourFolder tour;
  tour.Write("tour.json", R"({"name": "Imported", "startScene": "scenes/main.json", "languages": ["FRENCH", "ENGLISH"]})");
  tour.Write("scenes/main.json", R"({"objects": []})");
  tour.Write("assets/places.json", R"([{"$class": "Panorama", "$id": "pano-pont"},
                                        {"$class": "ContentGroup", "$id": "group-statue"},
                                        {"$class": "ContentGroup", "$id": "group-quai"}])");
  // Real clips: validate opens every video as the player would.
  const std::string clip = ReadText(std::filesystem::path(PROMENADE_SOURCE_DIR) / "tests/fixtures/video/redblue.webm");
  tour.Write("media/gravure.webm", clip);
  tour.Write("media/gravure-enfants.webm", clip);
  auto imported = RunPromenade({"import", kTable, "-o", (tour.path() / "assets" / "contents.json").string(), "--culture",
                                "fr-FR"},
                               tour.outside());
  ASSERT_EQ(imported.exitCode, 1);

  std::ostringstream out, err;
  EXPECT_EQ(promenade::RunValidate(tour.path(), out, err), 0) << out.str();
  EXPECT_EQ(out.str(), "tour \"Imported\": 8 data assets, 2 media, 1 scene, 0 objects, 0 components: no problems\n");
}

TEST(ImportCommand, RefusesTablesItCannotUse) {
  ScratchFolder scratch("import-refused");
  auto table = scratch.path() / "no-id.csv";
  std::ofstream(table) << "name,type\nPont,POI\n";
  auto noId = RunPromenade({"import", table.string()}, scratch.path());
  EXPECT_EQ(noId.exitCode, 1);
  EXPECT_EQ(noId.err, table.string() + ":1: error: the header has no 'id' column\n");
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "no-id.json"));

  EXPECT_EQ(RunPromenade({"import", (scratch.path() / "missing.csv").string()}, scratch.path()).exitCode, 1);
  EXPECT_EQ(RunPromenade({"import", table.string(), "--culture", "zz-QQ"}, scratch.path()).exitCode, 2);
  EXPECT_EQ(RunPromenade({"import"}, scratch.path()).exitCode, 2);
}

TEST(ImportCommand, ATableNotInUtf8IsNamedAndReadsWithItsEncodingGiven) {
  ScratchFolder scratch("import-encoding");
  auto table = scratch.path() / "contents.csv";
  // "Église" and "5 €" as a spreadsheet saves them in Windows-1252.
  std::ofstream(table, std::ios::binary) << "id,title_fr\npoi-1,Eglise\npoi-2,\xC9glise \x80\n";
  auto output = scratch.path() / "contents.json";
  std::ofstream(output) << "[\"former\"]\n";

  auto refused = RunPromenade({"import", table.string()}, scratch.path());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, table.string() + ":3: error: the table is not UTF-8 (the byte 0xC9); save it as UTF-8, or name "
                                          "its encoding with --encoding latin1 or --encoding windows-1252\n");
  EXPECT_EQ(ReadText(output), "[\"former\"]\n") << "nothing is written";

  struct Case {
    const char* encoding;
    const char* title;
  };
  for (const Case& test : {Case{"windows-1252", "\xC3\x89glise \xE2\x82\xAC"}, Case{"latin1", "\xC3\x89glise \xC2\x80"}}) {
    auto result = RunPromenade({"import", table.string(), "--encoding", test.encoding}, scratch.path());
    EXPECT_EQ(result.exitCode, 0) << test.encoding << ": " << result.err;
    EXPECT_EQ(nlohmann::json::parse(ReadText(output))[1].at("_localizedTitle").at("FRENCH"), test.title) << test.encoding;
  }
  EXPECT_EQ(RunPromenade({"import", table.string(), "--encoding", "ebcdic"}, scratch.path()).exitCode, 2);
}

TEST(ImportCommand, AnOutputThatCannotBeWrittenLeavesNoFragment) {
  ScratchFolder scratch("import-output");
  auto table = scratch.path() / "contents.csv";
  std::ofstream(table) << "id\npoi-1\n";
  auto folder = scratch.path() / "taken";
  std::filesystem::create_directories(folder / "inside");
  auto result = RunPromenade({"import", table.string(), "-o", folder.string()}, scratch.path());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.err.starts_with("promenade import: cannot write " + folder.string() + ": ")) << result.err;
  EXPECT_TRUE(std::filesystem::exists(folder / "inside"));
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
    EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

TEST(ImportCommand, KeepsPathsInsideTheTourAndIdsUnique) {
  ScratchFolder scratch("import-paths");
  auto table = scratch.path() / "contents.csv";
  std::ofstream(table) << "id,asset_fr,asset_en\na,../secret.jpg,/etc/passwd\na,x.jpg,\n";
  auto result = RunPromenade({"import", table.string()}, scratch.path());
  EXPECT_EQ(result.err, table.string() + ":2:2: warning: the path '../secret.jpg' leaves the tour folder; left empty\n" +
                            table.string() + ":2:3: warning: the path '/etc/passwd' leaves the tour folder; left empty\n" +
                            table.string() + ":3: error: the id 'a' is already used on line 2; record skipped\n");
  auto assets = nlohmann::json::parse(ReadText(scratch.path() / "contents.json"));
  ASSERT_EQ(assets.size(), 1u);
  EXPECT_EQ(assets[0].at("_localizedAsset"), (nlohmann::json{{"FRENCH", nullptr}, {"ENGLISH", nullptr}}));
}

}  // namespace
}  // namespace promenade
