/*
 * Runs promenade import on a small tour made afresh for each test and compares exit codes and
 * messages, many of them to the letter. The first test also follows the result further: it parses
 * the written asset file, then opens the tour in a World and finds the same features there. In
 * these tests 1 means that input was skipped or could not be read, and 2 that the request itself
 * was refused. The city file is copied into the tour, so the fixture in the source tree is never
 * touched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/scene/World.h"
#include "src/map/GeoJSONLayer.h"
#include "src/map/Point.h"
#include "tests/app/CommandRunner.h"
#include "tests/support/TourFolder.h"

namespace promenade {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::RunPromenade;
using testing::TourFolder;

const fs::path kCity = fs::path(PROMENADE_SOURCE_DIR) / "tests/fixtures/import/city.geojson";

class GeoJSONImportCommandTest : public ::testing::Test {
 protected:
  GeoJSONImportCommandTest() {
    tour.Write("tour.json", R"({"name": "City", "startScene": "scenes/main.json"})");
    tour.Write("scenes/main.json", R"({"objects": []})");
    // copy_file does not create folders, so media has to exist first.
    fs::create_directories(tour.path() / "media");
    fs::copy_file(kCity, tour.path() / "media/city.geojson");
  }
  testing::CommandResult Import(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "import");
    // The scratch folder is the one outside the tour, so stderr.txt does not land among the tour's
    // own files.
    return RunPromenade(arguments, tour.outside());
  }

  TourFolder tour;
};

TEST_F(GeoJSONImportCommandTest, WritesTheLayerAndItsFeaturesForTheTour) {
  const std::string file = (tour.path() / "media/city.geojson").string();
  // The id serves twice: as the layer's $id and, when no -o is given, as the name of the file in
  // assets.
  auto result = Import({file, "--tour", tour.path().string(), "--id", "city-layer"});
  const fs::path output = tour.path() / "assets/city-layer.json";

  // Skipped features give 1 even though the other three are written, so a script can tell that the
  // import was not complete.
  EXPECT_EQ(result.exitCode, 1) << "two features were skipped";
  EXPECT_EQ(result.out, "Imported 3 features from " + file + " into " + output.string() + " (2 features skipped)\n");
  EXPECT_EQ(result.err,
            "[error] GeoJSONLayer : media/city.geojson, features[2]: no \"name\" property; feature skipped\n"
            "[error] Multi parts features not supported for now\n");

  auto assets = nlohmann::json::parse(ReadText(output));
  // The layer comes first, followed by its three features.
  ASSERT_EQ(assets.size(), 4u);
  // Compares the whole object, so an extra key would fail too. The numbers after # count the
  // features kept, not their places in the file: features[2] was skipped, yet the ids run on from
  // 0 to 2.
  EXPECT_EQ(assets[0], (nlohmann::json{{"$class", "GeoJSONLayer"},
                                       {"$id", "city-layer"},
                                       {"_jsonFile", {{"$file", "media/city.geojson"}}},
                                       {"_features", {{{"$ref", "city-layer#0"}}, {{"$ref", "city-layer#1"}}, {{"$ref", "city-layer#2"}}}}}));
  EXPECT_EQ(assets[1].at("$class"), "Point");
  EXPECT_EQ(assets[1].at("_name"), "Fourvière");
  EXPECT_EQ(assets[1].at("_type"), "POINT");
  // Longitude comes first, as GeoJSON orders it.
  EXPECT_EQ(assets[1].at("_points"), (nlohmann::json{4.8225, 45.7623}));
  EXPECT_EQ(assets[1].at("_properties"), (nlohmann::json{{"name", "Fourvière"}, {"year", 1896}, {"height", 85.5}}));
  EXPECT_EQ(assets[3].at("$class"), "Polygon");

  // The tour loads them as they were imported, without importing again.
  engine::World world;
  auto& store = engine::AssetStore::Of(world);
  ASSERT_TRUE(store.Open(tour.path()));
  EXPECT_EQ(store.problems(), engine::Problems{});
  auto* layer = store.Find<GeoJSONLayer>("city-layer");
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->_features.size(), 3u);
  // The layer's reference must lead to the asset read from the file, not to a feature made by a
  // new import.
  EXPECT_TRUE(store.IsStored(*layer->_features[0]));
  auto* point = dynamic_cast<Point*>(layer->_features[0].get());
  ASSERT_NE(point, nullptr);
  // std::get throws when the variant holds another type, so this also shows that 1896 stayed an
  // integer while 85.5 is a double.
  EXPECT_EQ(std::get<std::int64_t>(point->Properties().at("year")), 1896);
  EXPECT_EQ(std::get<double>(point->Properties().at("height")), 85.5);
  EXPECT_EQ(layer->_features[2]->Properties().at("listed"), engine::geo::JsonValue(true));
}

TEST_F(GeoJSONImportCommandTest, RefusesFilesItCannotUse) {
  const std::string inside = (tour.path() / "media/city.geojson").string();
  TourFolder::WriteAt(tour.outside() / "elsewhere.geojson", R"({"features": []})");
  // The file is valid JSON, so its place outside the tour is the only reason to refuse it.
  auto outside = Import({(tour.outside() / "elsewhere.geojson").string(), "--tour", tour.path().string()});
  EXPECT_EQ(outside.exitCode, 2);
  EXPECT_EQ(outside.err, "promenade import: " + (tour.outside() / "elsewhere.geojson").string() +
                             " is not inside the tour folder " + tour.path().string() + " (name the tour with --tour)\n");

  // The output is the input itself, and writing the layer there would destroy the source data.
  auto overwrite = Import({inside, "--tour", tour.path().string(), "-o", inside});
  EXPECT_EQ(overwrite.exitCode, 2);

  // The text breaks off inside the array. The file lies in the right place, so this is bad input,
  // exit code 1, and not a wrong request.
  tour.Write("media/broken.geojson", R"({"features": [)");
  auto broken = Import({(tour.path() / "media/broken.geojson").string(), "--tour", tour.path().string()});
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_EQ(broken.out, "");
  EXPECT_NE(broken.err.find("GeoJSONLayer : media/broken.geojson is not valid JSON"), std::string::npos) << broken.err;
  EXPECT_FALSE(fs::exists(tour.path() / "assets/broken.json")) << "nothing is written";

  auto missing = Import({(tour.path() / "media/none.geojson").string(), "--tour", tour.path().string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("promenade import: cannot read"), std::string::npos) << missing.err;

  EXPECT_EQ(Import({inside, "--id"}).exitCode, 2) << "an option without its value is a usage error";
}

TEST_F(GeoJSONImportCommandTest, FindsItsTourFromTheFileUpwardAndWritesWhereTheTourReads) {
  const std::string inside = (tour.path() / "media/city.geojson").string();
  // Without --tour the search starts at the file and goes up: media has no tour.json, the folder
  // above it has.
  auto found = Import({inside, "--id", "city"});
  EXPECT_EQ(found.out, "Imported 3 features from " + inside + " into " + (tour.path() / "assets/city.json").string() +
                           " (2 features skipped)\n");

  // The tour reads its assets from assets, so a file in media would be written and then never
  // loaded.
  const fs::path unread = tour.path() / "media/city.json";
  auto refused = Import({inside, "-o", unread.string()});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.err, "promenade import: the tour " + tour.path().string() +
                             " reads its data assets from assets (tour.json's \"assets\"); " + unread.string() +
                             " is not among them, so the tour would not read it (choose -o there)\n");
  EXPECT_FALSE(fs::exists(unread));

  TourFolder::WriteAt(tour.outside() / "loose.geojson", R"({"features": []})");
  // This holds only while no folder above the temporary one contains a tour.json, since the search
  // goes on upward.
  auto noTour = Import({(tour.outside() / "loose.geojson").string()});
  EXPECT_EQ(noTour.exitCode, 2);
  EXPECT_EQ(noTour.err, "promenade import: no tour.json in " + tour.outside().string() +
                            " or a folder above it (name the tour with --tour)\n");
}

}  // namespace
}  // namespace promenade
