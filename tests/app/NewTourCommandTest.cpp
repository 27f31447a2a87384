// promenade new: a starter tour from a table and a GeoJSON file of the
// author's that validates and plays its walk, and the folders it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/ValidateCommand.h"
#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"
#include "tests/app/CommandRunner.h"
#include "tests/support/TourFolder.h"

namespace promenade {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::RunPromenade;
using testing::TourFolder;

// Returns a copy of the first match, or a JSON null, on which at() throws.
nlohmann::json ById(const nlohmann::json& assets, const std::string& id) {
  for (const auto& asset : assets)
    if (asset.at("$id") == id) return asset;
  return nullptr;
}

// Validates within the test's own process. `out` is replaced on each call and holds both streams,
// ready to be shown when an expectation fails.
int Validate(const fs::path& tour, std::string& out) {
  std::ostringstream printed, err;
  const int status = RunValidate(tour, printed, err);
  out = printed.str() + err.str();
  return status;
}

// Follows one tour through its life: made from a table and a map, validated, imported again with
// changes, then played.
TEST(NewTourCommand, StartsFromTheAuthorsTableAndMapAndPlaysAtOnce) {
  TourFolder scratch;
  const fs::path table = scratch.outside() / "lieux.csv";
  // Semicolons separate the fields because the French numbers use the comma: 4,8362 is one value.
  // Of the two places only moulin has coordinates, and note is a text, so it needs none.
  TourFolder::WriteAt(table,
                      "id;type;index;title_fr;title_en;longitude;latitude\n"
                      "moulin;POI;2;Le moulin;The mill;4,8362;45,7641\n"
                      "pont;POI;1;Le pont;The bridge;;\n"
                      "note;Texte;;Une note;A note;;\n");
  const fs::path map = scratch.outside() / "quais.geojson";
  TourFolder::WriteAt(map, R"({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "Quai"},
    "geometry": {"type": "LineString", "coordinates": [[4.830, 45.760], [4.840, 45.766]]}}]})");
  const fs::path tour = scratch.outside() / "quais";

  auto made = RunPromenade({"new", tour.string(), "--from-csv", table.string(), "--geojson", map.string(), "--delimiter",
                            ";", "--culture", "fr-FR"},
                           scratch.outside());
  ASSERT_EQ(made.exitCode, 0) << made.err;
  // A place without coordinates does not stop the command; it gets a provisional position, which
  // is announced and stored with the content.
  EXPECT_NE(made.out.find("The place \"pont\" had no longitude and latitude: it stands at 4.834, 45.763 until the "
                          "table says where."),
            std::string::npos)
      << made.out;

  // The assets file takes its name from the table, and each place checked here refers to a
  // panorama named after its id.
  auto contents = nlohmann::json::parse(ReadText(tour / "assets/lieux.json"));
  EXPECT_EQ(ById(contents, "pont").at("_localizedAsset").at("FRENCH"), (nlohmann::json{{"$ref", "pano-pont"}}));
  EXPECT_EQ(ById(contents, "note").at("type"), "TEXT");
  EXPECT_TRUE(fs::exists(tour / "media/quais.geojson"));
  // A placeholder face says which picture it stands for: white letters on its colour.
  const engine::Image face = engine::LoadImageFile(tour / "media/moulin/front.png");
  // Stops here if the size differs, since the pixel sampled further down relies on it.
  ASSERT_EQ(face.width, 512);
  // Each comparison adds 1 for a white pixel and 0 for another, so this ends as the number of
  // white pixels.
  int letters = 0;
  for (int y = 0; y < face.height; ++y)
    for (int x = 0; x < face.width; ++x)
      letters += engine::ReadBlock(face, x, y, 1, 1)[0] == engine::Color::white();
  EXPECT_GT(letters, 2000) << "the labels are drawn";
  // A face that was white all over would pass the count above; this pixel rules that out.
  EXPECT_NE(engine::ReadBlock(face, 100, 30, 1, 1)[0], engine::Color::white()) << "below them, the face's colour";

  std::string report;
  EXPECT_EQ(Validate(tour, report), 0) << report;

  // The table changes and is imported again: the placeholders set by hand stay.
  TourFolder::WriteAt(tour / "lieux.csv", "id;type;index;title_fr\nmoulin;POI;2;Le vieux moulin\npont;POI;1;Le pont\n");
  // The second table has no coordinate columns and no decimal numbers, so it needs no culture.
  auto again = RunPromenade({"import", (tour / "lieux.csv").string(), "--delimiter", ";"}, scratch.outside());
  EXPECT_EQ(again.exitCode, 0) << again.err;
  contents = nlohmann::json::parse(ReadText(tour / "assets/lieux.json"));
  EXPECT_EQ(ById(contents, "moulin").at("_localizedTitle").at("FRENCH"), "Le vieux moulin");
  EXPECT_EQ(ById(contents, "moulin").at("_localizedAsset").at("FRENCH"), (nlohmann::json{{"$ref", "pano-moulin"}}));
  // The provisional position survives, since the new table says nothing about it.
  EXPECT_EQ(ById(contents, "pont").at("coordinates"), (nlohmann::json{4.834, 45.763}));
  EXPECT_EQ(Validate(tour, report), 0) << report;

  // The walk was written for the first titles: the changed one now fails it, the rest passes.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("PROMENADE_AUDIO_OUTPUT", "silent", 1);
  auto walk = RunPromenade({"demo", tour.string(), "-o", (scratch.outside() / "shots").string()}, scratch.outside());
  // The walk still expects "Le moulin" while the table now says "Le vieux moulin", so a status of
  // 1 with one failed check is the right result.
  EXPECT_EQ(walk.exitCode, 1) << walk.err;
  EXPECT_NE(walk.out.find(R"("expected":"Le moulin","actual":"Le vieux moulin")"), std::string::npos) << walk.out;
  EXPECT_NE(walk.err.find("1 failed"), std::string::npos) << walk.err;
}

TEST(NewTourCommand, RefusesWhatItCannotStartFrom) {
  TourFolder scratch;
  // One file of the author's is enough for the folder to count as taken.
  TourFolder::WriteAt(scratch.outside() / "taken" / "notes.txt", "mine");
  auto taken = RunPromenade({"new", (scratch.outside() / "taken").string()}, scratch.outside());
  EXPECT_EQ(taken.exitCode, 2);
  EXPECT_EQ(taken.err, "promenade new: " + (scratch.outside() / "taken").string() +
                           " already holds files; name a new folder (nothing was written)\n");
  // The author's file must come through the refusal unchanged.
  EXPECT_EQ(ReadText(scratch.outside() / "taken" / "notes.txt"), "mine");

  const fs::path noPlaces = scratch.outside() / "texts.csv";
  // A readable table whose only record is a text: it fails for want of a place, not for its
  // format.
  TourFolder::WriteAt(noPlaces, "id,type\nnote,TEXT\n");
  const fs::path tour = scratch.outside() / "empty";
  auto placeless = RunPromenade({"new", tour.string(), "--from-csv", noPlaces.string()}, scratch.outside());
  EXPECT_EQ(placeless.exitCode, 1);
  EXPECT_EQ(placeless.err, "promenade new: the table " + noPlaces.string() + " holds no place (a record of type POI)\n");
  EXPECT_FALSE(fs::exists(tour)) << "a tour it could not finish is not left behind";

  EXPECT_EQ(RunPromenade({"new"}, scratch.outside()).exitCode, 2);
  // --culture is refused when no table is given for it to apply to. The tour folder does not exist
  // at this point, as checked above, so the status cannot come from a folder already taken.
  EXPECT_EQ(RunPromenade({"new", tour.string(), "--culture", "fr-FR"}, scratch.outside()).exitCode, 2);
  // A map that does not exist counts as a wrong argument, with status 2, unlike the table without
  // places, which gives 1.
  EXPECT_EQ(RunPromenade({"new", tour.string(), "--geojson", (scratch.outside() / "none.geojson").string()},
                         scratch.outside())
                .exitCode,
            2);
}

}  // namespace
}  // namespace promenade
