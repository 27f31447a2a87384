#pragma once
// A World drawn into a 64 x 64 offscreen window. The window (one GL context)
// is made once per test program; where offscreen OpenGL ES cannot be had the
// tests skip and say why.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "tests/support/GraphicsLibraries.h"
#include "tests/support/WorldTest.h"

namespace promenade::testing {

class RenderTest : public WorldTest {
 protected:
  static constexpr int kSize = 64;

  static void SetUpTestSuite() {
    if (window) return;
    OpenOffscreenWindow("Promenade tests", kSize, kSize, window, unavailable);
  }
  static void TearDownTestSuite() { window.reset(); }

  void SetUp() override {
    if (!window) GTEST_SKIP() << "Offscreen OpenGL ES is not available here, so the render tests cannot run: " << unavailable;
    renderer = std::make_unique<engine::Renderer>(world, *window);
  }

  static inline std::unique_ptr<engine::Window> window;
  static inline std::string unavailable;
  std::unique_ptr<engine::Renderer> renderer;
};

}  // namespace promenade::testing
