// promenade validate on a fixture tour and on a broken copy of it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/ValidateCommand.h"
#include "engine/render/ImageCodec.h"
#include "tests/app/CommandRunner.h"
#include "tests/support/TourFolder.h"

namespace {

using promenade::testing::TourFolder;

// What one run of the command leaves behind. In these tests the status is 0 when nothing worse
// than a warning was found, 1 when the report lists a problem, and 2 when there was no tour to
// check.
struct Output {
  int status;
  std::string out;
  std::string err;
};

// Runs the command inside the test process, with string streams where a console would be, so a
// test can compare the report character by character. The strings are copied out before the two
// streams go away.
Output Validate(const std::filesystem::path& folder) {
  std::ostringstream out, err;
  int status = promenade::RunValidate(folder, out, err);
  return {status, out.str(), err.str()};
}

// The summary ends in a newline and is compared whole, so a change to the "small" fixture changes
// the counts expected here and in the broken copy further down.
TEST(ValidateCommand, AValidTourGetsAOneLineSummary) {
  Output result = Validate(TourFolder::Fixture("small"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "tour \"Small tour\": 2 data assets, 2 media, 1 scene, 6 objects, 5 components: no problems\n");
}

// The fixture tours that other tests and the demo build on stay clean.
TEST(ValidateCommand, TheScreensTourHasNoProblems) {
  // Just the end of the summary is checked, so this tour may gain assets or objects without an
  // edit here. The report is added to the failure message to show which problem turned up.
  Output result = Validate(TourFolder::Fixture("screens"));
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_TRUE(result.out.ends_with(": no problems\n")) << result.out;
}

// Puts four faults of different kinds into one copy and compares the complete report, which also
// fixes the order of its lines: by file, with the summary last.
TEST(ValidateCommand, ABrokenCopyListsEveryProblemAndFails) {
  TourFolder tour("small");
  tour.Write("assets/extra.json", "[{\"$class\": \"TestNote\", \"$id\": \"x\",\n  \"next\": {\"$ref\": \"nowhere\"}},\n"
                                  " {\"$class\": \"Missing\", \"$id\": \"y\"}]");
  // This file still exists but cannot be decoded, so it is reported under its own path. The file
  // removed next is reported at the field that refers to it, in assets/notes.json.
  tour.Write("media/front.pic", "not a picture");
  std::filesystem::remove(tour.path() / "media" / "church.txt");
  Output result = Validate(tour.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "assets/extra.json:2:11: /0/next: unresolved reference: no asset has the id \"nowhere\"\n"
            "assets/extra.json:3:13: /1/$class: unknown class \"Missing\"\n"
            "assets/notes.json:8:13: /0/body: missing file \"media/church.txt\"\n"
            "media/front.pic: cannot be loaded: not a picture\n"
            "tour \"Small tour\": 3 data assets, 1 medium, 1 scene, 6 objects, 5 components: 4 problems\n");
}

TEST(ValidateCommand, ADemoThatCannotPlayIsAProblem) {
  TourFolder tour("demo-walk");
  // A screen point needs two numbers and this one has one. The inner position 2:18 is the opening
  // bracket of [1] in the scenario file.
  tour.Write("scenarios/arrival.json", "{\"steps\": [\n  {\"tap\": {\"at\": [1]}}]}");
  // Well-formed GPX with nothing in it: the track parses, yet has no point to replay.
  tour.Write("media/to-the-gate.gpx", "<gpx version=\"1.1\"></gpx>");
  Output result = Validate(tour.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "assets/places.json:3:3: /1: the POI \"place-gate\" has no panorama: attach one in \"_localizedAsset\"\n"
            "tour.json: /demo/scenario: the scenario does not play: scenarios/arrival.json:2:18: step 0: /steps/0/tap/at: "
            "expected a screen point [x, y], found a list\n"
            "tour.json: /demo/track: the track does not play: media/to-the-gate.gpx: no track or route points\n"
            "tour \"Demo walk fixture\": 2 data assets, 0 media, 1 scene, 3 objects, 4 components: 3 problems\n");
}

// The panorama kinds' tours are clean; only six cube faces blend, a kind
// shown from one picture needs it in every face set, and a street-level one
// needs the service's identifier of its panorama.
TEST(ValidateCommand, APanoramaKindThatCannotBlendOrLacksItsPictureIsAProblem) {
  // Both fixtures must pass first, so that the three problems expected below can come from nothing
  // but the added file.
  for (const char* fixture : {"kinds", "street-level"}) {
    Output clean = Validate(TourFolder::Fixture(fixture));
    EXPECT_EQ(clean.status, 0) << clean.out;
  }
  TourFolder tour("kinds");
  tour.Write("assets/extra.json",
             "[{\"$class\": \"Panorama\", \"$id\": \"blended-sphere\", \"kind\": \"EQUIRECTANGULAR\",\n"
             "  \"canBlend\": true, \"faces\": [{\"picture\": {\"$file\": \"media/equirectangular.png\"}}, {}]},\n"
             " {\"$class\": \"Panorama\", \"$id\": \"blended-cube\", \"canBlend\": true, \"faces\": [{}, {}]},\n"
             " {\"$class\": \"Panorama\", \"$id\": \"street-nowhere\", \"kind\": \"STREET_LEVEL\"}]");
  Output result = Validate(tour.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "assets/extra.json:1:2: /0: a panorama of kind EQUIRECTANGULAR cannot blend: only CUBE_FACES panoramas "
            "(six cube faces) blend; set canBlend to false\n"
            "assets/extra.json:1:2: /0: face set 1 of a panorama of kind EQUIRECTANGULAR needs its \"picture\"\n"
            "assets/extra.json:4:2: /2: a panorama of kind STREET_LEVEL needs its \"panoID\"\n"
            "tour \"Panorama kinds\": 16 data assets, 9 media, 1 scene, 7 objects, 18 components: 3 problems\n");
}

// The loop passes through a variable. Raising a makes OnA set level, the change of level raises b,
// and OnB answers b by raising a again. The check therefore has to follow _onValueChanged as well
// as direct Raise calls, and the report names the listener that closes the circle.
TEST(ValidateCommand, EventsWiredToRaiseEachOtherAreACycle) {
  // Without a fixture name the folder starts empty, so the test has to write tour.json and the
  // start scene itself.
  TourFolder tour;
  tour.Write("tour.json", R"({"name": "Loop", "startScene": "scenes/main.json"})");
  tour.Write("assets/wiring.json", R"([{"$class": "Event", "$id": "a"}, {"$class": "Event", "$id": "b"},
    {"$class": "FloatVariable", "$id": "level", "_onValueChanged": {"$ref": "b"}}])");
  tour.Write("scenes/main.json", R"({"objects": [{"name": "Wiring", "children": [
    {"name": "OnA", "components": [{"$class": "EventListener", "listenedEvent": {"$ref": "a"},
      "response": [{"target": {"$ref": "level"}, "method": "SetValue", "arg": 1}]}]},
    {"name": "OnB", "components": [{"$class": "EventListener", "listenedEvent": {"$ref": "b"},
      "response": [{"target": {"$ref": "a"}, "method": "Raise"}]}]}]}]})");
  Output result = Validate(tour.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "scenes/main.json: the events a -> b -> a raise each other in a cycle (closed by the listener on \"Wiring/OnB\")\n"
            "tour \"Loop\": 3 data assets, 0 media, 1 scene, 3 objects, 2 components: 1 problem\n");
}

// Media files are opened, not just looked up: a whole JPEG passes, while a cut one and a GeoJSON
// file with a syntax error are each reported.
TEST(ValidateCommand, PicturesAreDecodedAndGeoJSONFilesParsed) {
  engine::Image image(256, 256, 3);
  // The remainder keeps each value between 0 and 250, so it fits a byte, and neighbouring bytes
  // differ: index 35 gives 245, index 36 gives 1. Such a pattern leaves the encoder more to store
  // than a flat colour would.
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 7 % 251);
  const std::vector<std::uint8_t> jpeg = engine::EncodeJpeg(image);
  TourFolder tour;
  tour.Write("tour.json", R"({"name": "Media", "startScene": "scenes/main.json"})");
  tour.Write("scenes/main.json", R"({"objects": []})");
  tour.Write("assets/media.json", R"([{"$class": "SpriteVariable", "$id": "whole", "_value": {"$file": "media/whole.jpg"}},
    {"$class": "SpriteVariable", "$id": "cut", "_value": {"$file": "media/cut.jpg"}},
    {"$class": "GeoJSONLayer", "$id": "city", "_jsonFile": {"$file": "media/city.geojson"}}])");
  // The string is built from a range of bytes because JPEG data can contain zeros, at which a C
  // string would end.
  tour.Write("media/whole.jpg", std::string(jpeg.begin(), jpeg.end()));
  // Keeps the first third of the bytes, so the file begins like a JPEG but stops before its end.
  tour.Write("media/cut.jpg", std::string(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 3)));
  tour.Write("media/city.geojson", "{\"type\": \"FeatureCollection\",\n \"features\": [oops]}");
  Output result = Validate(tour.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("media/city.geojson:2:15: invalid JSON: syntax error"), std::string::npos) << result.out;
  // The text after the last colon is left out of the comparison, so the test does not depend on
  // how the decoder words the damage.
  EXPECT_NE(result.out.find("media/cut.jpg: cannot be loaded: damaged JPEG: "), std::string::npos) << result.out;
  // The intact picture must not be named at all. Together with the count of 2 below, this rules
  // out a further report.
  EXPECT_EQ(result.out.find("whole.jpg"), std::string::npos) << result.out;
  EXPECT_TRUE(result.out.ends_with(": 2 problems\n")) << result.out;
}

// What only pictures showed before: one small tour per fault, each named by
// its line, column, JSON path and, in a scene, the object's path.
struct Fault {
  // Also becomes the name of the test once other characters are replaced by underscores, so two
  // entries must still differ after that.
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // over a tour.json and an empty scene
  std::string line;                                        // a whole line of the report
  // 0 where the expected line is a warning, 1 where it is a problem.
  int status;
};

// GoogleTest finds this function by the type of its argument, so it has to stay in the namespace
// of Fault. Without it a failing case would be printed as raw bytes.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.what; }

class ValidateFault : public ::testing::TestWithParam<Fault> {};

// A tour in two languages whose scene switches to the children's audience,
// with one more file.
std::vector<std::pair<std::string, std::string>> OfferingChildren(std::pair<std::string, std::string> content) {
  // These two files replace the plain tour.json and scene that the test writes first. No setting
  // says that the tour is for children; the validator has to conclude it from the listener that
  // calls SetCurrentAudience with CHILD. The languages matter too, since each case leaves out the
  // French version.
  return {{"tour.json", R"({"name": "Faults", "startScene": "scenes/main.json", "languages": ["FRENCH", "ENGLISH"]})"},
          {"scenes/main.json", R"({"objects": [{"name": "Choice", "components": [{"$class": "EventListener",
  "listenedEvent": {"$ref": "choose"},
  "response": [{"target": {"$ref": "audience"}, "method": "SetCurrentAudience", "arg": "CHILD"}]}]}]})"},
          {"assets/choice.json", R"([{"$class": "Event", "$id": "choose"}, {"$class": "Content", "$id": "audience", "type": "UNKNOWN"}])"},
          {"media/clip.txt", "a commentary"},
          std::move(content)};
}

const Fault kFaults[] = {
    {"a reference the code needs left unset",
     {{"scenes/main.json", R"({"objects": [{"name": "Canvas", "children": [
  {"name": "HotspotView", "components": [{"$class": "CanvasGroup"}, {"$class": "Text"},
    {"$class": "UIHotspotView", "_currentHotspotVariable": {"$ref": "hotspot"},
     "_title": {"$object": "Canvas/HotspotView", "$component": "Text"},
     "_text": {"$object": "Canvas/HotspotView", "$component": "Text"}}]}]}]})"},
      {"assets/wiring.json", R"([{"$class": "ContentVariable", "$id": "hotspot"}])"}},
     "scenes/main.json:3:5: /objects/0/children/0/components/2 (Canvas/HotspotView): \"_galleryButton\" is not set; "
     "UIHotspotView needs it (a reference to CanvasGroup)",
     1},
    {"a field that nothing reads",
     {{"assets/texts.json", R"([{"$class": "Content", "$id": "note", "type": "TEXT",
  "coordinates": [4.83, 45.76]}])"}},
     "assets/texts.json:2:18: /0/coordinates: warning: nothing reads \"coordinates\" of a content of type TEXT: only a POI has a "
     "place on the map, and no template reads it",
     0},
    {"a POI without panorama or position",
     {{"assets/places.json", R"([
  {"$class": "Content", "$id": "gate", "id": "gate", "type": "POI"}])"}},
     "assets/places.json:2:3: /0: the POI \"gate\" has no panorama: attach one in \"_localizedAsset\"",
     1},
    {"a POI without position where places are announced by position",
     {{"scenes/main.json", R"({"objects": [{"name": "Arrival", "components": [
  {"$class": "MapDistanceNotification", "_closestPOIVariable": {"$ref": "nearest"}}]}]})"},
      {"assets/places.json", R"([{"$class": "ContentVariable", "$id": "nearest"},
  {"$class": "Content", "$id": "gate", "id": "gate", "type": "POI", "_localizedAsset": {"FRENCH": {"$ref": "view"}}},
  {"$class": "Panorama", "$id": "view"}])"}},
     "assets/places.json:2:3: /1: the POI \"gate\" has no position: set \"coordinates\" to [longitude, latitude]",
     1},
    {"a location that nothing reads",
     {{"assets/texts.json", R"([{"$class": "Content", "$id": "view", "type": "IMAGE", "location": [10, 5]}])"}},
     "assets/texts.json:1:68: /0/location: warning: nothing reads \"location\" of a content of type IMAGE: only a hotspot (its pan "
     "and tilt) and a POI (the view it opens on) have one, and no template reads it",
     0},
    {"a quiz with no right answer",
     {{"assets/quiz.json", R"([{"$class": "QuizGame", "$id": "quiz", "question": "Which year?",
  "items": [{"label": "1410"}, {"label": "1510", "isCorrectAnswer": false}]}])"}},
     "assets/quiz.json:2:12: /0/items: the quiz \"quiz\" has no right answer: set \"isCorrectAnswer\" on one of its items",
     1},
    {"a text children cannot read in a language the tour offers",
     OfferingChildren({"assets/texts.json", R"([{"$class": "Content", "$id": "note", "type": "TEXT",
  "_localizedAdultText": {"FRENCH": "Le portail", "ENGLISH": "The gate"},
  "_localizedChildrenText": {"ENGLISH": "A big door"}}])"}),
     "assets/texts.json:3:29: /0/_localizedChildrenText: warning: the content \"note\" has no children's text in FRENCH, and "
     "the tour offers the children's audience: a child reads nothing there",
     0},
    {"an attached asset children cannot find in a language the tour offers",
     OfferingChildren({"assets/texts.json", R"([{"$class": "Content", "$id": "clip", "type": "AUDIO",
  "_localizedAsset": {"ENGLISH": {"$file": "media/clip.txt"}}}])"}),
     "assets/texts.json:2:22: /0/_localizedAsset: warning: the content \"clip\" has no attached asset in FRENCH, and the "
     "tour offers the children's audience: a child finds nothing there",
     0},
    {"a file that does not parse, once for all its ids",
     {{"assets/places.json", R"([{"$class": "Event", "$id": "arrived"},
  {"$class": "Event", "$id": "left"},,
])"},
      {"scenes/main.json", R"({"objects": [{"name": "OnArrival", "components": [{"$class": "EventListener",
  "listenedEvent": {"$ref": "arrived"}, "response": [{"target": {"$ref": "left"}, "method": "Raise"}]}]}]})"}},
     "assets/places.json:2:38: the file did not parse, so nothing in it is read: invalid JSON: syntax error while parsing "
     "value - unexpected ','; expected '[', '{', or a literal; references to the ids it holds are not reported: "
     "\"arrived\", \"left\"",
     1},
};

TEST_P(ValidateFault, IsReportedWhereItIs) {
  const Fault& fault = GetParam();
  TourFolder tour;
  tour.Write("tour.json", R"({"name": "Faults", "startScene": "scenes/main.json"})");
  tour.Write("scenes/main.json", R"({"objects": []})");
  // Written after the two defaults, so a case that brings its own tour.json or scene overwrites
  // them.
  for (const auto& [file, text] : fault.files) tour.Write(file, text);
  Output result = Validate(tour.path());
  EXPECT_EQ(result.status, fault.status) << result.out;
  // The added newline makes the match run to the end of the report line, so text missing from the
  // end of the expected line is noticed. Other lines may stand beside it.
  EXPECT_NE(result.out.find(fault.line + "\n"), std::string::npos) << result.out;
  // Nothing follows from a file that did not parse.
  EXPECT_EQ(result.out.find("unresolved"), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Each, ValidateFault, ::testing::ValuesIn(kFaults), [](const auto& info) {
  // GoogleTest accepts just letters, digits and underscores in these names, so "a field that
  // nothing reads" becomes a_field_that_nothing_reads. The cast to unsigned char is needed because
  // isalnum is undefined for negative values.
  std::string name = info.param.what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// Five clips cover the outcomes: the MP4 and the WebM pass without a line, the Ogg file gives a
// warning, and two files are problems. One of those is a real MP4 whose codec is not accepted, so
// the file extension does not decide.
TEST(ValidateCommand, VideosAreOpenedAsThePlayerOpensThemAndTheoraIsAWarningForBrowsers) {
  const std::filesystem::path clips = std::filesystem::path(PROMENADE_SOURCE_DIR) / "tests/fixtures/video";
  TourFolder tour;
  tour.Write("tour.json", R"({"name": "Films", "startScene": "scenes/main.json"})");
  tour.Write("scenes/main.json", R"({"objects": []})");
  std::string contents = "[";
  for (const char* file : {"redblue.mp4", "redblue.webm", "redblue.ogv", "mpeg4.mp4", "notvideo.mp4"}) {
    tour.Write(std::string("media/") + file, promenade::testing::ReadText(clips / file));
    // The text starts as a single bracket, so a length above 1 means that an entry is already
    // there and a comma is needed. The file name serves as the id too.
    contents += std::string(contents.size() > 1 ? "," : "") + R"({"$class": "Content", "$id": ")" + file +
                R"(", "type": "VIDEO", "_localizedAsset": {"FRENCH": {"$file": "media/)" + file + R"("}}})";
  }
  tour.Write("assets/videos.json", contents + "]");
  Output result = Validate(tour.path());
  EXPECT_EQ(result.status, 1);
  // The lines come in order of path, not in the order the clips were written. Unplayable files
  // still count among the 5 media, and warnings are counted apart from problems.
  EXPECT_EQ(result.out,
            "media/mpeg4.mp4: cannot be played: its pictures are mpeg4, which tours do not use (H.264, VP8, VP9 or Theora)\n"
            "media/notvideo.mp4: cannot be played: not a video file (Invalid data found when processing input)\n"
            "media/redblue.ogv: warning: Ogg Theora plays in the desktop app and in Firefox, not in Chromium or Safari: "
            "for phones, give the video as MP4 (H.264, AAC) or WebM (VP9, Opus)\n"
            "tour \"Films\": 5 data assets, 5 media, 1 scene, 0 objects, 0 components: 2 problems, 1 warning\n");
}

// Status 2 separates a tour that could not be checked from one that was checked and failed. The
// report then has no summary line, and a folder that does not exist gives the same status.
TEST(ValidateCommand, AFolderWithoutATourCannotBeChecked) {
  TourFolder empty;
  Output result = Validate(empty.path());
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "tour.json: missing file \"tour.json\"\n");
  EXPECT_EQ(Validate(empty.path() / "nothing").status, 2);
}

}  // namespace
