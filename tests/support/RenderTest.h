#pragma once
// A World drawn into a 64 x 64 offscreen window. The window (one GL context)
// is made once per test program; where offscreen OpenGL ES cannot be had the
// tests skip and say why.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "tests/support/WorldTest.h"

namespace promenade::testing {

class RenderTest : public WorldTest {
 protected:
  static constexpr int kSize = 64;

  static void SetUpTestSuite() {
    if (window) return;
    try {
      window = std::make_unique<engine::Window>(engine::WindowOptions{
          .title = "Promenade tests", .width = kSize, .height = kSize, .headless = true, .vsync = false});
      KeepGraphicsDriversLoaded();
    } catch (const engine::GraphicsUnavailable& error) {
      unavailable = error.what();
    }
  }

 public:
  // SDL and Mesa unload EGL and the driver when the context goes, before the
  // leak checker reads the stacks of their own leftovers at exit; kept mapped
  // (every library loaded by now), those can be named and suppressed.
  static void KeepGraphicsDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
          if (*info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
          return 0;
        },
        nullptr);
  }

 protected:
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
