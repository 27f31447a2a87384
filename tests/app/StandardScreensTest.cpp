// Every screen of the standard app, shown by the demo tour's screens walk,
// looks as kept on a desktop window, on a portrait phone, on a phone with a
// notch and a gesture bar and on a phone held sideways. The phones' pictures
// are kept at half their pixels (541 x 1201, 1201 x 541), which still shows
// every unit and keeps the repository small. After a change that is meant to alter them:
//   PROMENADE_UPDATE_GOLDEN=1 ctest --test-dir build -R StandardScreens
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"
#include "tests/app/CommandRunner.h"
#include "tests/support/GoldenImage.h"

namespace {

namespace fs = std::filesystem;

const fs::path kTour = fs::path(PROMENADE_SOURCE_DIR) / "tours" / "demo";
const std::vector<std::string> kEveryScreen = {"map",   "places",   "panorama", "hotspot", "gallery", "audio",
                                               "settings", "quiz", "puzzle",   "lexicon", "arrival", "locked"};

struct Screen {
  const char* name;  // the folder of its golden pictures
  std::vector<std::string> options;
  std::vector<std::string> pictures;
  int keptAtOneIn;  // pixels kept: 1 in this many along each side
};

TEST(StandardScreens, EveryScreenLooksAsKeptOnADesktopAndOnPhones) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("PROMENADE_AUDIO_OUTPUT", "silent", 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the GL driver's leftovers, as in the other runs
  const Screen screens[] = {
      {"1280x720", {}, kEveryScreen, 1},
      {"412x915", {"--size", "412x915", "--dpr", "2.625"}, kEveryScreen, 2},
      {"412x915-safe-area", {"--size", "412x915", "--dpr", "2.625", "--safe-area", "24,0,16,0"}, {"hotspot"}, 2},
      {"915x412", {"--size", "915x412", "--dpr", "2.625"}, kEveryScreen, 2},
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    promenade::testing::ScratchFolder scratch(std::string("promenade-screens-") + screen.name);
    std::vector<std::string> arguments = {"scenario", kTour.string(), (kTour / "scenarios" / "screens.json").string()};
    arguments.insert(arguments.end(), screen.options.begin(), screen.options.end());
    arguments.insert(arguments.end(), {"-o", scratch.path().string()});
    auto result = promenade::testing::RunPromenade(arguments, scratch.path());
    if (result.err.find("no offscreen graphics") != std::string::npos) GTEST_SKIP() << result.err;
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    const fs::path golden = fs::path(PROMENADE_SOURCE_DIR) / "tests" / "fixtures" / "app" / "golden" / screen.name;
    fs::create_directories(golden);
    for (const std::string& picture : screen.pictures) {
      engine::Image shot = engine::LoadImageFile(scratch.path() / (picture + ".png"));
      if (screen.keptAtOneIn > 1)
        shot = engine::Resized(shot, shot.width / screen.keptAtOneIn, shot.height / screen.keptAtOneIn);
      EXPECT_TRUE(promenade::testing::MatchesGolden(shot, golden / (picture + ".png"))) << picture;
    }
  }
}

}  // namespace
