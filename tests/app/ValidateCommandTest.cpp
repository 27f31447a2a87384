// promenade validate on a fixture tour and on a broken copy of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <vector>

#include "app/ValidateCommand.h"
#include "engine/render/ImageCodec.h"
#include "tests/app/CommandRunner.h"
#include "tests/support/TourFolder.h"

namespace {

using promenade::testing::TourFolder;

struct Output {
  int status;
  std::string out;
  std::string err;
};

Output Validate(const std::filesystem::path& folder) {
  std::ostringstream out, err;
  int status = promenade::RunValidate(folder, out, err);
  return {status, out.str(), err.str()};
}

TEST(ValidateCommand, AValidTourGetsAOneLineSummary) {
  Output result = Validate(TourFolder::Fixture("small"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "tour \"Small tour\": 2 data assets, 2 media, 1 scene, 6 objects, 5 components: no problems\n");
}

// The fixture tours that other tests and the demo build on stay clean.
TEST(ValidateCommand, TheScreensTourHasNoProblems) {
  Output result = Validate(TourFolder::Fixture("screens"));
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_TRUE(result.out.ends_with(": no problems\n")) << result.out;
}

TEST(ValidateCommand, ABrokenCopyListsEveryProblemAndFails) {
  TourFolder tour("small");
  tour.Write("assets/extra.json", "[{\"$class\": \"TestNote\", \"$id\": \"x\",\n  \"next\": {\"$ref\": \"nowhere\"}},\n"
                                  " {\"$class\": \"Missing\", \"$id\": \"y\"}]");
  tour.Write("media/front.pic", "not a picture");
  std::filesystem::remove(tour.path() / "media" / "church.txt");
  Output result = Validate(tour.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "assets/extra.json:2: /0/next: unresolved reference: no asset has the id \"nowhere\"\n"
            "assets/extra.json:3: /1/$class: unknown class \"Missing\"\n"
            "assets/notes.json:8: /0/body: missing file \"media/church.txt\"\n"
            "media/front.pic: cannot be loaded: not a picture\n"
            "tour \"Small tour\": 3 data assets, 1 medium, 1 scene, 6 objects, 5 components: 4 problems\n");
}

TEST(ValidateCommand, ADemoThatCannotPlayIsAProblem) {
  TourFolder tour("demo-walk");
  tour.Write("scenarios/arrival.json", "{\"steps\": [\n  {\"tap\": {\"at\": [1]}}]}");
  tour.Write("media/to-the-gate.gpx", "<gpx version=\"1.1\"></gpx>");
  Output result = Validate(tour.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "tour.json: /demo/scenario: the scenario does not play: scenarios/arrival.json:2: step 0: /steps/0/tap/at: "
            "expected a screen point [x, y], found a list\n"
            "tour.json: /demo/track: the track does not play: media/to-the-gate.gpx: no track or route points\n"
            "tour \"Demo walk fixture\": 2 data assets, 0 media, 1 scene, 3 objects, 4 components: 2 problems\n");
}

// The panorama kinds' tour is clean; only six cube faces blend, and a kind
// shown from one picture needs it in every face set.
TEST(ValidateCommand, APanoramaKindThatCannotBlendOrLacksItsPictureIsAProblem) {
  Output clean = Validate(TourFolder::Fixture("kinds"));
  EXPECT_EQ(clean.status, 0) << clean.out;
  TourFolder tour("kinds");
  tour.Write("assets/extra.json",
             "[{\"$class\": \"Panorama\", \"$id\": \"blended-sphere\", \"kind\": \"EQUIRECTANGULAR\",\n"
             "  \"canBlend\": true, \"faces\": [{\"picture\": {\"$file\": \"media/equirectangular.png\"}}, {}]},\n"
             " {\"$class\": \"Panorama\", \"$id\": \"blended-cube\", \"canBlend\": true, \"faces\": [{}, {}]}]");
  Output result = Validate(tour.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "assets/extra.json:1: /0: a panorama of kind EQUIRECTANGULAR cannot blend: only CUBE_FACES panoramas "
            "(six cube faces) blend; set canBlend to false\n"
            "assets/extra.json:1: /0: face set 1 of a panorama of kind EQUIRECTANGULAR needs its \"picture\"\n"
            "tour \"Panorama kinds\": 15 data assets, 9 media, 1 scene, 7 objects, 18 components: 2 problems\n");
}

TEST(ValidateCommand, EventsWiredToRaiseEachOtherAreACycle) {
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

TEST(ValidateCommand, PicturesAreDecodedAndGeoJSONFilesParsed) {
  engine::Image image(256, 256, 3);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 7 % 251);
  const std::vector<std::uint8_t> jpeg = engine::EncodeJpeg(image);
  TourFolder tour;
  tour.Write("tour.json", R"({"name": "Media", "startScene": "scenes/main.json"})");
  tour.Write("scenes/main.json", R"({"objects": []})");
  tour.Write("assets/media.json", R"([{"$class": "SpriteVariable", "$id": "whole", "_value": {"$file": "media/whole.jpg"}},
    {"$class": "SpriteVariable", "$id": "cut", "_value": {"$file": "media/cut.jpg"}},
    {"$class": "GeoJSONLayer", "$id": "city", "_jsonFile": {"$file": "media/city.geojson"}}])");
  tour.Write("media/whole.jpg", std::string(jpeg.begin(), jpeg.end()));
  tour.Write("media/cut.jpg", std::string(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 3)));
  tour.Write("media/city.geojson", "{\"type\": \"FeatureCollection\",\n \"features\": [oops]}");
  Output result = Validate(tour.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("media/city.geojson:2: invalid JSON: syntax error"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("media/cut.jpg: cannot be loaded: damaged JPEG: "), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("whole.jpg"), std::string::npos) << result.out;
  EXPECT_TRUE(result.out.ends_with(": 2 problems\n")) << result.out;
}

TEST(ValidateCommand, VideosAreOpenedAsThePlayerOpensThemAndTheoraIsAWarningForBrowsers) {
  const std::filesystem::path clips = std::filesystem::path(PROMENADE_SOURCE_DIR) / "tests/fixtures/video";
  TourFolder tour;
  tour.Write("tour.json", R"({"name": "Films", "startScene": "scenes/main.json"})");
  tour.Write("scenes/main.json", R"({"objects": []})");
  std::string contents = "[";
  for (const char* file : {"redblue.mp4", "redblue.webm", "redblue.ogv", "mpeg4.mp4", "notvideo.mp4"}) {
    tour.Write(std::string("media/") + file, promenade::testing::ReadText(clips / file));
    contents += std::string(contents.size() > 1 ? "," : "") + R"({"$class": "Content", "$id": ")" + file +
                R"(", "type": "VIDEO", "_localizedAsset": {"FRENCH": {"$file": "media/)" + file + R"("}}})";
  }
  tour.Write("assets/videos.json", contents + "]");
  Output result = Validate(tour.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "warning: media/redblue.ogv: Ogg Theora plays in the desktop app and in Firefox, not in Chromium or Safari: "
            "for phones, give the video as MP4 (H.264, AAC) or WebM (VP9, Opus)\n"
            "media/mpeg4.mp4: cannot be played: its pictures are mpeg4, which tours do not use (H.264, VP8, VP9 or Theora)\n"
            "media/notvideo.mp4: cannot be played: not a video file (Invalid data found when processing input)\n"
            "tour \"Films\": 5 data assets, 5 media, 1 scene, 0 objects, 0 components: 2 problems\n");
}

TEST(ValidateCommand, AFolderWithoutATourCannotBeChecked) {
  TourFolder empty;
  Output result = Validate(empty.path());
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "tour.json: missing file \"tour.json\"\n");
  EXPECT_EQ(Validate(empty.path() / "nothing").status, 2);
}

}  // namespace
