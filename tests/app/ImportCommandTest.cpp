/*
 * Runs the import command on CSV tables and checks its exit status, its messages and the JSON it
 * writes. A test puts a table in a folder of its own, passes it to RunPromenade, then parses the
 * output file and looks records up by id. Status 1 goes with a skipped record, an unusable table
 * or an output that cannot be written; status 2 with arguments or a tour that the command refuses.
 * Some tests import twice into the same file, and there the order counts, because the second run
 * merges into what the first one left.
 */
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

// The expected messages repeat this path exactly as it was passed to the command.
const std::string kTable = std::string(PROMENADE_SOURCE_DIR) + "/tests/fixtures/import/table.csv";

// Returns a copy of the first asset with this id, or a JSON null when there is none. Calling at()
// on that null throws, so a missing record fails the test instead of passing unseen.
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
  // Comparing the whole stream also proves that nothing else was reported, and that messages
  // follow the order of the table.
  EXPECT_EQ(result.err,
            kTable + ":7: error: malformed record: a quote is misplaced (quote a field that holds one, and double it); record skipped\n" +
                kTable + ":8:3: warning: 'six' is not a number in fr-FR; imported as 0\n" +
                kTable + ":8:11: warning: 'abc' is not a number in fr-FR; imported as 0\n");
  EXPECT_EQ(result.out, "Imported 5 contents from " + kTable + " into " + output.string() +
                            " (2 warnings, 1 record skipped)\n");

  auto assets = nlohmann::json::parse(ReadText(output));
  // The record with unreadable numbers counts among the five; the one with the misplaced quote
  // does not.
  ASSERT_EQ(assets.size(), 5u);
  auto poi = ById(assets, "poi-pont");
  EXPECT_EQ(poi.at("$class"), "Content");
  EXPECT_EQ(poi.at("type"), "POI");
  EXPECT_EQ(poi.at("index"), 1);
  // Comparing the whole object also rules out keys for further languages.
  EXPECT_EQ(poi.at("_localizedTitle"), (nlohmann::json{{"FRENCH", "Le Pont Neuf"}, {"ENGLISH", "The New Bridge"}}));
  EXPECT_EQ(poi.at("_localizedChildrenText").at("FRENCH"), "Un très vieux pont !");
  // at() throws on an absent key, so this tells a key holding null from a key left out.
  EXPECT_EQ(poi.at("_localizedAdultText").at("ENGLISH"), nullptr) << "an empty cell holds none";
  // An asset cell that gives an id becomes a $ref; one that gives a media path becomes a $file, as
  // for the video below.
  EXPECT_EQ(poi.at("_localizedAsset").at("FRENCH"), (nlohmann::json{{"$ref", "pano-pont"}}));

  auto hotspot = ById(assets, "hs-statue");
  EXPECT_EQ(hotspot.at("type"), "HOTSPOT");
  EXPECT_EQ(hotspot.at("location"), (nlohmann::json{-12.5, 3.0}));
  // A quoted field keeps its comma and its CR LF line break unchanged.
  EXPECT_EQ(hotspot.at("_localizedAdultText").at("FRENCH"), "Première ligne\r\nseconde ligne, avec virgule");

  auto video = ById(assets, "vid-gravure");
  EXPECT_EQ(video.at("type"), "VIDEO");
  EXPECT_EQ(video.at("credits"), "Musée Carnavalet, Paris");
  EXPECT_EQ(video.at("_localizedChildrenAsset").at("FRENCH"), (nlohmann::json{{"$file", "media/gravure-enfants.webm"}}));

  EXPECT_EQ(ById(assets, "txt-histoire").at("type"), "TEXT") << "the import's own word, in French";
  auto badNumbers = ById(assets, "hs-bad-number");
  // A number that cannot be read costs only its own value: the index and the first coordinate
  // become 0, while 1234.5 beside them is kept.
  EXPECT_EQ(badNumbers.at("index"), 0);
  EXPECT_EQ(badNumbers.at("location"), (nlohmann::json{0.0, 1234.5}));
  EXPECT_EQ(ById(assets, "bad-quote"), nullptr);
}

// Shows that the output of an import which skipped a record still makes a tour without problems.
TEST(ImportCommand, TheImportedAssetsLoadInATour) {
  promenade::testing::TourFolder tour;
  tour.Write("tour.json", R"({"name": "Imported", "startScene": "scenes/main.json", "languages": ["FRENCH", "ENGLISH"]})");
  tour.Write("scenes/main.json", R"({"objects": []})");
  // Supplies assets that the table does not define itself, such as the panorama pano-pont which
  // one of its contents refers to.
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
  // Status 1 stands for the skipped record; the file is written all the same, and the validation
  // below depends on it.
  ASSERT_EQ(imported.exitCode, 1);

  std::ostringstream out, err;
  EXPECT_EQ(promenade::RunValidate(tour.path(), out, err), 0) << out.str();
  // The 8 data assets are the 5 imported contents and the 3 from places.json; the 2 media are the
  // two copies of the clip.
  EXPECT_EQ(out.str(), "tour \"Imported\": 8 data assets, 2 media, 1 scene, 0 objects, 0 components: no problems\n");
}

TEST(ImportCommand, RefusesTablesItCannotUse) {
  ScratchFolder scratch("import-refused");
  auto table = scratch.path() / "no-id.csv";
  // The temporary stream closes at the end of this statement, so the table is complete on disk
  // before the command reads it.
  std::ofstream(table) << "name,type\nPont,POI\n";
  auto noId = RunPromenade({"import", table.string()}, scratch.path());
  EXPECT_EQ(noId.exitCode, 1);
  EXPECT_EQ(noId.err, table.string() + ":1: error: the header has no 'id' column\n");
  // Without -o the output takes the table's name with .json, here beside it; a refused table must
  // not create it.
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "no-id.json"));

  EXPECT_EQ(RunPromenade({"import", (scratch.path() / "missing.csv").string()}, scratch.path()).exitCode, 1);
  // This table has no id column and would give 1 by itself, so the 2 shows that the unknown
  // culture is what counts.
  EXPECT_EQ(RunPromenade({"import", table.string(), "--culture", "zz-QQ"}, scratch.path()).exitCode, 2);
  EXPECT_EQ(RunPromenade({"import"}, scratch.path()).exitCode, 2);
}

TEST(ImportCommand, ATableNotInUtf8IsNamedAndReadsWithItsEncodingGiven) {
  ScratchFolder scratch("import-encoding");
  auto table = scratch.path() / "contents.csv";
  // "Église" and "5 €" as a spreadsheet saves them in Windows-1252.
  std::ofstream(table, std::ios::binary) << "id,title_fr\npoi-1,Eglise\npoi-2,\xC9glise \x80\n";
  // This is the default output path. It is filled beforehand so that a refusal can be seen to
  // leave existing content alone.
  auto output = scratch.path() / "contents.json";
  std::ofstream(output) << "[]\n";

  auto refused = RunPromenade({"import", table.string()}, scratch.path());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, table.string() + ":3: error: the table is not UTF-8 (the byte 0xC9); save it as UTF-8, or name "
                                          "its encoding with --encoding latin1 or --encoding windows-1252\n");
  EXPECT_EQ(ReadText(output), "[]\n") << "nothing is written";

  struct Case {
    const char* encoding;
    const char* title;
  };
  // The byte 0x80 tells the encodings apart: Windows-1252 reads it as the euro sign, E2 82 AC in
  // UTF-8, and Latin-1 as the control character U+0080, C2 80. The byte 0xC9 is É in both, C3 89.
  for (const Case& test : {Case{"windows-1252", "\xC3\x89glise \xE2\x82\xAC"}, Case{"latin1", "\xC3\x89glise \xC2\x80"}}) {
    auto result = RunPromenade({"import", table.string(), "--encoding", test.encoding}, scratch.path());
    EXPECT_EQ(result.exitCode, 0) << test.encoding << ": " << result.err;
    // Index 1 is poi-2. The second round imports over the file of the first, so its title has to
    // replace the one already there.
    EXPECT_EQ(nlohmann::json::parse(ReadText(output))[1].at("_localizedTitle").at("FRENCH"), test.title) << test.encoding;
  }
  EXPECT_EQ(RunPromenade({"import", table.string(), "--encoding", "ebcdic"}, scratch.path()).exitCode, 2);
}

TEST(ImportCommand, AnOutputThatCannotBeWrittenLeavesNoFragment) {
  ScratchFolder scratch("import-output");
  auto table = scratch.path() / "contents.csv";
  std::ofstream(table) << "id\npoi-1\n";
  auto folder = scratch.path() / "taken";
  // A folder that is not empty stands at the output path, so no file can take its place.
  std::filesystem::create_directories(folder / "inside");
  auto result = RunPromenade({"import", table.string(), "-o", folder.string()}, scratch.path());
  EXPECT_EQ(result.exitCode, 1);
  // Only the start is compared, which leaves the reason after the path open.
  EXPECT_TRUE(result.err.starts_with("promenade import: cannot write " + folder.string() + ": ")) << result.err;
  EXPECT_TRUE(std::filesystem::exists(folder / "inside"));
  // Looks beside the target for a leftover file with .part in its name.
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
    EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

TEST(ImportCommand, KeepsPathsInsideTheTourAndIdsUnique) {
  ScratchFolder scratch("import-paths");
  auto table = scratch.path() / "contents.csv";
  std::ofstream(table) << "id,asset_fr,asset_en\na,../secret.jpg,/etc/passwd\na,x.jpg,\n";
  auto result = RunPromenade({"import", table.string()}, scratch.path());
  // The second number is the field, not the character: 2:2 is asset_fr and 2:3 is asset_en. A bad
  // path empties its cell, while a repeated id drops the whole record.
  EXPECT_EQ(result.err, table.string() + ":2:2: warning: the path '../secret.jpg' leaves the tour folder; left empty\n" +
                            table.string() + ":2:3: warning: the path '/etc/passwd' leaves the tour folder; left empty\n" +
                            table.string() + ":3: error: the id 'a' is already used on line 2; record skipped\n");
  auto assets = nlohmann::json::parse(ReadText(scratch.path() / "contents.json"));
  ASSERT_EQ(assets.size(), 1u);
  // The first record wins with its emptied cells; x.jpg from the dropped one does not fill them
  // in.
  EXPECT_EQ(assets[0].at("_localizedAsset"), (nlohmann::json{{"FRENCH", nullptr}, {"ENGLISH", nullptr}}));
}

// Type and yes/no words are taken in French and English, whatever their case.
TEST(ImportCommand, ReadsEveryContentTypeAndTheLockedFlag) {
  ScratchFolder scratch("import-words");
  auto table = scratch.path() / "contents.csv";
  std::ofstream(table) << "id,type,locked\n"
                          "a,Texte,\nb,text,\nc,Jeu,oui\nd,GAME,No\ne,hotspot,\nf,Pastille,\ng,Plan,peut-être\n";
  auto result = RunPromenade({"import", table.string()}, scratch.path());
  EXPECT_EQ(result.err, table.string() + ":8:2: warning: 'Plan' is no type word (POI, PASTILLE or HOTSPOT, TEXT, "
                                         "IMAGE, AUDIO, VIDEO, GAME); imported as UNKNOWN\n" +
                            table.string() + ":8:3: warning: 'peut-être' is neither yes nor no; left out\n");
  struct Case {
    const char* id;
    const char* type;
    nlohmann::json locked;  // null: left out
  };
  auto assets = nlohmann::json::parse(ReadText(scratch.path() / "contents.json"));
  for (const Case& test : {Case{"a", "TEXT", nullptr}, Case{"b", "TEXT", nullptr}, Case{"c", "GAME", true},
                           Case{"d", "GAME", false}, Case{"e", "HOTSPOT", nullptr}, Case{"f", "HOTSPOT", nullptr},
                           Case{"g", "UNKNOWN", nullptr}}) {
    auto asset = ById(assets, test.id);
    EXPECT_EQ(asset.at("type"), test.type) << test.id;
    // value() falls back to null when the key is absent, which is how "left out" is compared here.
    EXPECT_EQ(asset.value("locked", nlohmann::json()), test.locked) << test.id;
  }
}

// A tour's table, imported, edited by hand, then imported again after the table changed.
TEST(ImportCommand, ImportingAgainUpdatesWhatTheTableHoldsAndKeepsWhatWasSetByHand) {
  // Three imports of one table path run in sequence, and each expectation rests on the state left
  // by the run before.
  promenade::testing::TourFolder tour;
  tour.Write("tour.json", R"({"name": "Twice", "languages": ["FRENCH", "ENGLISH"]})");
  const auto table = tour.path() / "tables" / "places.csv";
  // hall has an empty pan cell, so the location it gets later comes from the hand edit alone.
  promenade::testing::TourFolder::WriteAt(table, "id,type,index,title_fr,pan\ngate,POI,1,La porte,10\nhall,POI,2,La halle,\n");
  auto first = RunPromenade({"import", table.string()}, tour.outside());
  const auto output = tour.path() / "assets" / "places.json";
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, "Imported 2 contents from " + table.string() + " into " + output.string() +
                           " (0 warnings, 0 records skipped)\n")
      << "the tour is found from the table's folder upward, and the assets land where it reads them";

  auto assets = nlohmann::json::parse(ReadText(output));
  // These edits touch a field the table lacks (the English title, the asset), a field whose cell
  // is blank (the location of hall), and an asset that is no content at all.
  assets[0]["_localizedTitle"]["ENGLISH"] = "The gate";
  assets[0]["_localizedAsset"] = {{"FRENCH", {{"$ref", "pano-gate"}}}};
  assets[1]["location"] = {35, -5};
  assets.push_back({{"$class", "Panorama"}, {"$id", "pano-gate"}});
  // Has to be on disk before the second run, which merges into this file.
  std::ofstream(output) << assets.dump(2);

  // The new table renames gate and blanks its pan, gives hall a pan, and adds mill.
  promenade::testing::TourFolder::WriteAt(
      table, "id,type,index,title_fr,pan\ngate,POI,1,La porte Saint-Jean,\nhall,POI,2,La halle,20\nmill,POI,3,Le moulin,\n");
  auto again = RunPromenade({"import", table.string()}, tour.outside());
  EXPECT_EQ(again.exitCode, 0) << again.err;
  // An asset that the table does not mention earns a note only, so the status stays 0.
  EXPECT_EQ(again.err, output.string() + ": note: 'pano-gate' is not in the table; kept as it was\n");
  EXPECT_EQ(again.out, "Imported 3 contents from " + table.string() + " into " + output.string() +
                           " (0 warnings, 0 records skipped; 2 updated, the fields set by hand kept)\n");
  assets = nlohmann::json::parse(ReadText(output));
  // Three contents from the table and the panorama added by hand.
  ASSERT_EQ(assets.size(), 4u);
  const auto gate = ById(assets, "gate");
  EXPECT_EQ(gate.at("_localizedTitle"), (nlohmann::json{{"FRENCH", "La porte Saint-Jean"}, {"ENGLISH", "The gate"}}));
  EXPECT_EQ(gate.at("_localizedAsset").at("FRENCH"), (nlohmann::json{{"$ref", "pano-gate"}}));
  EXPECT_EQ(gate.at("location"), (nlohmann::json{10.0, 0.0})) << "a blank cell keeps the former value";
  // The location is replaced as a pair: pan 20 takes over from 35, and the -5 set by hand beside
  // it becomes 0.
  EXPECT_EQ(ById(assets, "hall").at("location"), (nlohmann::json{20.0, 0.0})) << "a cell of the table wins";
  // The order is gate, hall, pano-gate, mill: existing entries keep their places.
  EXPECT_EQ(assets[3].at("$id"), "mill") << "a new record comes last";
  EXPECT_EQ(ById(assets, "pano-gate").at("$class"), "Panorama");

  // This id now belongs to a panorama in the output, so the record may not turn it into a content.
  promenade::testing::TourFolder::WriteAt(table, "id,title_fr\npano-gate,Une porte\n");
  auto clash = RunPromenade({"import", table.string()}, tour.outside());
  EXPECT_EQ(clash.exitCode, 1);
  EXPECT_TRUE(clash.out.starts_with("Imported 0 contents from " + table.string() + " into " + output.string() +
                                    " (0 warnings, 1 record skipped"))
      << clash.out;
  EXPECT_NE(clash.err.find(output.string() + ": error: 'pano-gate' is an asset other than a content there; the table's "
                                             "record is skipped\n"),
            std::string::npos)
      << clash.err;
  // The whole object is compared, so no title from the table has slipped into the panorama.
  EXPECT_EQ(ById(nlohmann::json::parse(ReadText(output)), "pano-gate"), (nlohmann::json{{"$class", "Panorama"}, {"$id", "pano-gate"}}));
}

TEST(ImportCommand, RefusesToWriteWhereTheTourDoesNotReadAssets) {
  promenade::testing::TourFolder tour;
  // Replaces the default assets folder with content, which both the check of -o and the default
  // output path have to follow.
  tour.Write("tour.json", R"({"name": "Listed", "assets": ["content"]})");
  tour.Write("places.csv", "id\ngate\n");
  const std::string table = (tour.path() / "places.csv").string();

  auto media = RunPromenade({"import", table, "-o", (tour.path() / "media" / "places.json").string()}, tour.outside());
  EXPECT_EQ(media.exitCode, 2);
  EXPECT_EQ(media.err, "promenade import: the tour " + tour.path().string() +
                           " reads its data assets from content (tour.json's \"assets\"); " +
                           (tour.path() / "media" / "places.json").string() +
                           " is not among them, so the tour would not read it (choose -o there)\n");
  // The refusal comes before any folder is made for the output.
  EXPECT_FALSE(std::filesystem::exists(tour.path() / "media"));

  auto listed = RunPromenade({"import", table}, tour.outside());
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_TRUE(std::filesystem::exists(tour.path() / "content" / "places.json")) << "the default follows tour.json";

  // The table lies inside a tour, yet --tour decides: the search starts from the given folder and
  // goes upward from there.
  auto noTour = RunPromenade({"import", table, "--tour", tour.outside().string()}, tour.outside());
  EXPECT_EQ(noTour.exitCode, 2);
  EXPECT_EQ(noTour.err, "promenade import: no tour.json in " + tour.outside().string() + " or a folder above it\n");
}

}  // namespace
}  // namespace promenade
