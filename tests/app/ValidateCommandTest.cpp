// promenade validate on a fixture tour and on a broken copy of it.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ValidateCommand.h"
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

TEST(ValidateCommand, AFolderWithoutATourCannotBeChecked) {
  TourFolder empty;
  Output result = Validate(empty.path());
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "tour.json: missing file \"tour.json\"\n");
  EXPECT_EQ(Validate(empty.path() / "nothing").status, 2);
}

}  // namespace
