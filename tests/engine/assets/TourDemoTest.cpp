// The demo a tour.json names: its scenario and track, resolved inside the
// tour; a demo that cannot be played is reported and left out.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "tests/support/TourFolder.h"

namespace {

using promenade::testing::TourFolder;

// Opens a small tour for each row of a table, with the row's JSON as the demo, and compares the
// demo the store read, the problems it reported and the tour's name. The folder, the world and its
// store are made anew for each row, so one row's problems cannot show up in the next.
struct Case {
  const char* what;
  const char* demo;  // the value of "demo" in tour.json
  // Empty when the demo must be left out. A problem alone does not decide that: the row with an
  // unknown key expects both a demo and a problem.
  std::optional<engine::TourDemo> expected;
  const char* problem;  // "/demo/...: message", or empty
};

// The first row also shows a path tidied, from scenarios/./demo.json to scenarios/demo.json; the
// second shows the defaults, no track and speed 1.
const Case kCases[] = {
    {"scenario, track and pace", R"({"scenario": "scenarios/./demo.json", "track": "media/walk.gpx", "speed": 4})",
     engine::TourDemo{"scenarios/demo.json", "media/walk.gpx", 4}, ""},
    {"a scenario alone", R"({"scenario": "scenarios/demo.json"})", engine::TourDemo{"scenarios/demo.json", "", 1}, ""},
    {"no scenario", R"({"track": "media/walk.gpx"})", std::nullopt,
     "/demo: missing \"scenario\": the path of the demo's scenario script"},
    {"a missing scenario file", R"({"scenario": "scenarios/gone.json"})", std::nullopt,
     "/demo/scenario: missing file \"scenarios/gone.json\""},
    {"a track outside the tour", R"({"scenario": "scenarios/demo.json", "track": "../walk.gpx"})", std::nullopt,
     "/demo/track: the path \"../walk.gpx\" leaves the tour folder"},
    {"a pace of zero", R"({"scenario": "scenarios/demo.json", "speed": 0})", std::nullopt,
     "/demo/speed: expected a replay speed above 0, found the number 0"},
    {"an unknown key, which does not stop the demo", R"({"scenario": "scenarios/demo.json", "pace": 2})",
     engine::TourDemo{"scenarios/demo.json", "", 1}, "/demo/pace: unknown key \"pace\" of the demo; expected scenario, track, speed"},
    {"not an object", R"("scenarios/demo.json")", std::nullopt,
     "/demo: expected a demo {\"scenario\", \"track\", \"speed\"}, found the string \"scenarios/demo.json\""},
};

TEST(TourDemo, IsReadFromTourJsonOrReportedWhereItIsWrong) {
  for (const Case& test : kCases) {
    TourFolder tour;
    // The value goes in as raw JSON, so the row that is a plain string brings its own quotes.
    tour.Write("tour.json", std::string(R"({"name": "Walk", "demo": )") + test.demo + "}");
    tour.Write("scenarios/demo.json", R"({"steps": []})");
    tour.Write("media/walk.gpx", "<gpx/>");
    engine::LogCapture log;
    engine::World world;
    auto& store = engine::AssetStore::Of(world);
    ASSERT_TRUE(store.Open(tour.path())) << test.what;
    EXPECT_EQ(store.tour().demo, test.expected) << test.what;
    std::string problems;
    // Joined without a separator: no problems give the empty string, and a second, unexpected one
    // breaks the comparison.
    for (const engine::Problem& problem : store.problems()) problems += problem.path + ": " + problem.message;
    EXPECT_EQ(problems, test.problem) << test.what;
    EXPECT_EQ(store.tour().name, "Walk") << test.what;
  }
}

}  // namespace
