// Hostile and clumsy input given to the promenade executable: each case ends
// with its message and exit status, never with a crash, a hang or a blow-up.
// The sanitizer build runs the same table.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "tests/app/CommandRunner.h"
#include "tests/support/TourFolder.h"

namespace promenade {
namespace {

using testing::ReadText;
using testing::RunPromenade;
using testing::TourFolder;

// The base tour names scenes/main.json as its start scene, so a case that breaks or removes that
// one file still leaves a tour.json that reads well.
constexpr const char* kTour = R"({"name": "Hostile", "startScene": "scenes/main.json"})";
constexpr const char* kScene = R"({"objects": [{"name": "Top"}]})";

// Encodes a patterned 128 by 128 image and returns the first third of its bytes, rounded down. The
// string is built from an iterator range, so zero bytes inside the JPEG do not end it early.
std::string CutJpeg() {
  engine::Image image(128, 128, 3);
  // Values stay within 0 to 250 and so fit a byte: i = 19 gives 247, i = 20 gives 260 % 251 = 9.
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 13 % 251);
  const std::vector<std::uint8_t> jpeg = engine::EncodeJpeg(image);
  return {jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 3)};
}

// One row of the table. `write` changes the base tour on disk, then the command runs with
// `arguments`.
struct Case {
  const char* what;
  std::function<void(const TourFolder&)> write;  // over a tour with kTour and kScene
  std::vector<std::string> arguments;            // "{tour}" stands for the tour folder
  int exitCode;
  std::string message;  // found in what the command wrote
};

// GoogleTest finds this by argument-dependent lookup and prints the row's description on a
// failure, instead of the raw bytes of the struct.
void PrintTo(const Case& test, std::ostream* out) { *out << test.what; }

// Positions in the messages are line and column, counted from 1. In {"name": 1e400} the number
// starts at column 10 and 14 is its last digit; in the deep file column 65 is the first bracket
// beyond the 64 allowed. In the table with a stray quote, three of the four records still come
// through, so the open quote does not swallow the rest of the file.
const Case kCases[] = {
    {"a number too large for a double", [](const TourFolder& tour) { tour.Write("tour.json", R"({"name": 1e400})"); },
     {"validate", "{tour}"}, 2, "tour.json:1:14: the file did not parse, so nothing in it is read: expected a number that fits a double (up to about 1.8e308), found 1e400"},
    {"events raising each other",
     [](const TourFolder& tour) {
       tour.Write("assets/events.json", R"([{"$class": "Event", "$id": "a"}, {"$class": "Event", "$id": "b"}])");
       // OnA hears a and raises b, OnB hears b and raises a, which closes the loop a -> b -> a.
       tour.Write("scenes/main.json", R"({"objects": [
         {"name": "OnA", "components": [{"$class": "EventListener", "listenedEvent": {"$ref": "a"},
           "response": [{"target": {"$ref": "b"}, "method": "Raise"}]}]},
         {"name": "OnB", "components": [{"$class": "EventListener", "listenedEvent": {"$ref": "b"},
           "response": [{"target": {"$ref": "a"}, "method": "Raise"}]}]}]})");
     },
     {"validate", "{tour}"}, 1, "the events a -> b -> a raise each other in a cycle"},
    {"a table saved as Latin-1", [](const TourFolder& tour) { tour.Write("contents.csv", "id,title_fr\npoi,\xC9glise\n"); },
     {"import", "{tour}/contents.csv"}, 1, "contents.csv:2: error: the table is not UTF-8 (the byte 0xC9)"},
    {"nesting 100 000 deep", [](const TourFolder& tour) { tour.Write("assets/deep.json", std::string(100000, '[') + std::string(100000, ']')); },
     {"validate", "{tour}"}, 1, "assets/deep.json:1:65: the file did not parse, so nothing in it is read: expected lists and objects nested at most 64 deep, found deeper"},
    {"a JPEG cut to a third",
     [](const TourFolder& tour) {
       // The expected message stops after "damaged JPEG: ", which leaves the decoder's own wording
       // open.
       tour.Write("media/cut.jpg", CutJpeg());
       tour.Write("assets/pictures.json", R"({"$class": "SpriteVariable", "$id": "p", "_value": {"$file": "media/cut.jpg"}})");
     },
     {"validate", "{tour}"}, 1, "media/cut.jpg: cannot be loaded: damaged JPEG: "},
    {"a GeoJSON file that is not JSON",
     [](const TourFolder& tour) {
       // Column 15 is the closing brace, met where the list opened at column 14 needs a value or a
       // closing bracket.
       tour.Write("media/city.geojson", "{\"features\": [}");
       tour.Write("assets/map.json", R"({"$class": "GeoJSONLayer", "$id": "city", "_jsonFile": {"$file": "media/city.geojson"}})");
     },
     {"validate", "{tour}"}, 1, "media/city.geojson:1:15: invalid JSON: syntax error"},
    {"a stray quote in a table",
     [](const TourFolder& tour) { tour.Write("contents.csv", "id,title_fr\na,\"stray\nb,kept\nc,\"quoted\"\nd,last\n"); },
     {"import", "{tour}/contents.csv"}, 1, "Imported 3 contents from"},
    {"a folder in place of a scene",
     [](const TourFolder& tour) {
       // The file has to go first: inside.txt needs a folder at the very path that the base scene
       // occupies.
       std::filesystem::remove(tour.path() / "scenes/main.json");
       tour.Write("scenes/main.json/inside.txt", "x");
     },
     {"validate", "{tour}"}, 1, "scenes/main.json: \"scenes/main.json\" is a folder, not a file"},
    {"an object name holding a slash", [](const TourFolder& tour) { tour.Write("scenes/main.json", R"({"objects": [{"name": "A/B"}]})"); },
     {"validate", "{tour}"}, 1, "/objects/0/name (A/B): the name \"A/B\" holds a '/'"},
    {"a missing start scene", [](const TourFolder& tour) { std::filesystem::remove(tour.path() / "scenes/main.json"); },
     {"scenario", "{tour}", "{tour}/script.json"}, 2, "cannot read the start scene"},
};

class HostileInputTest : public ::testing::TestWithParam<Case> {};

TEST_P(HostileInputTest, EndsWithItsMessageAndExitStatus) {
  const Case& test = GetParam();
  TourFolder tour;
  tour.Write("tour.json", kTour);
  tour.Write("scenes/main.json", kScene);
  tour.Write("script.json", R"({"steps": [{"frames": 1}]})");
  // Runs after the base files are written, so that a case can overwrite or remove them.
  test.write(tour);
  std::vector<std::string> arguments;
  for (std::string argument : test.arguments) {
    // Works on a copy, which leaves the shared table as it is. The 6 is the length of "{tour}";
    // only the first occurrence is replaced, so "{tour}/contents.csv" becomes a path in this run's
    // folder.
    if (auto at = argument.find("{tour}"); at != std::string::npos) argument.replace(at, 6, tour.path().string());
    arguments.push_back(argument);
  }
  auto result = RunPromenade(arguments, tour.path());
  // Must come before the expectations: without offscreen graphics the command ends for that
  // reason, not for the one the row describes.
  if (result.err.find("no offscreen graphics") != std::string::npos) GTEST_SKIP() << result.err;
  EXPECT_EQ(result.exitCode, test.exitCode) << result.out << result.err;
  // Both streams are searched as one, so a row need not say where its message appears.
  EXPECT_NE((result.out + result.err).find(test.message), std::string::npos) << result.out << result.err;
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique:
// two descriptions that differ in punctuation alone would clash.
INSTANTIATE_TEST_SUITE_P(Each, HostileInputTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.what;
  // The cast matters because std::isalnum is undefined for a negative char.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// The id ends in the lone byte 0xE9, which is not UTF-8. The file name keeps that byte, while the
// id inside the JSON gets U+FFFD, the bytes EF BF BD, in its place.
TEST(HostileInput, AnOutputWithBytesThatAreNotUtf8IsValidJson) {
  TourFolder tour;
  tour.Write("tour.json", R"({"name": "City"})");
  tour.Write("media/city.geojson", R"({"type": "FeatureCollection", "features": []})");
  auto result = RunPromenade({"import", (tour.path() / "media/city.geojson").string(), "--tour", tour.path().string(),
                              "--id", "caf\xE9"},
                             tour.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  auto assets = nlohmann::json::parse(ReadText(tour.path() / "assets" / "caf\xE9.json"));
  EXPECT_EQ(assets[0]["$id"], "caf\xEF\xBF\xBD");
}

}  // namespace
}  // namespace promenade
