#pragma once
// A fixture tour played by a scenario runner, drawn into a 1280 x 720
// offscreen window made once per test suite; where offscreen OpenGL ES cannot
// be had the tests skip and say why. A screen step's size does not outlive
// its test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/platform/Window.h"
#include "engine/scenario/ScenarioRunner.h"
#include "engine/scene/World.h"
#include "tests/support/GraphicsLibraries.h"
#include "tests/support/TempDir.h"

namespace promenade::testing {

class ScenarioTourTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1280, kHeight = 720;

  static void SetUpTestSuite() { OpenOffscreenWindow("Promenade scenario tours", kWidth, kHeight, window, unavailable); }
  static void TearDownTestSuite() { window.reset(); }
  void TearDown() override {
    if (window) window->Resize(kWidth, kHeight);
  }

  // Call from SetUp: skips without a window, fails for a tour that cannot open.
  void OpenTour(const std::filesystem::path& folder) {
    if (!window) GTEST_SKIP() << "Offscreen OpenGL ES is not available here: " << unavailable;
    runner = std::make_unique<engine::ScenarioRunner>(world, *window,
                                                      engine::ScenarioOptions{.outputFolder = output.path(), .out = &out});
    auto problem = runner->Open(folder);
    ASSERT_FALSE(problem) << *problem;
  }

  static inline std::unique_ptr<engine::Window> window;
  static inline std::string unavailable;
  TempDir output;
  std::ostringstream out;
  engine::World world;
  std::unique_ptr<engine::ScenarioRunner> runner;
};

}  // namespace promenade::testing
