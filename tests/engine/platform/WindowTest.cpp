/*
 * Opens windows without a display and checks the graphics device they provide, as well as the
 * errors given when one cannot be made. Environment variables choose the conditions, and ScopedEnv
 * puts them back so that later tests in the process are not affected.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/GraphicsDevice.h"
#include "tests/support/GraphicsLibraries.h"

namespace {

using engine::GraphicsUnavailable;
using engine::Window;

// Sets an environment variable (or clears it, for nullopt) for one scope.
class ScopedEnv {
 public:
  // The old value is copied, since setenv may invalidate what getenv returned. The name is kept
  // only as a pointer and must outlive this object.
  ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  ~ScopedEnv() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

// Returns the error text, or "(made)" if creation succeeds; such a window is closed again before
// the function returns.
std::string CreationError(const engine::WindowOptions& options = {}) {
  try {
    Window window(options);
  } catch (const GraphicsUnavailable& error) {
    return error.what();
  }
  return "(made)";
}

TEST(Window, WithoutADisplayItDrawsOffscreenAndLendsUploadContexts) {
  ScopedEnv noX("DISPLAY", std::nullopt), noWayland("WAYLAND_DISPLAY", std::nullopt);
  std::optional<Window> window;
  try {
    window.emplace(engine::WindowOptions{.width = 32, .height = 16, .headless = std::nullopt, .vsync = false});
  } catch (const GraphicsUnavailable& error) {
    GTEST_SKIP() << "Offscreen OpenGL ES is not available here: " << error.what();
  }
  promenade::testing::KeepGraphicsLibrariesLoaded();
  EXPECT_TRUE(window->headless());
  EXPECT_EQ(window->width(), 32);
  EXPECT_EQ(window->height(), 16);
  EXPECT_TRUE(engine::GraphicsDevice::available());
  EXPECT_GE(engine::GraphicsDevice::maxTextureSize(), 2048);
  EXPECT_NE(engine::GraphicsDevice::workerContexts(), nullptr);
  // The first window is still open here, so even default options are refused.
  EXPECT_EQ(CreationError(), "Window : only one window can be open at a time");
  window.reset();
  EXPECT_FALSE(engine::GraphicsDevice::available());
  EXPECT_EQ(engine::GraphicsDevice::workerContexts(), nullptr);
}

TEST(Window, AVideoDriverThatCannotStartIsAClearError) {
  ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
  // rfind with position 0 tests only for the prefix; the rest of the message is left open.
  EXPECT_EQ(CreationError({.headless = true, .vsync = false}).rfind("Window : cannot start SDL video (offscreen): ", 0), 0u);
}

}  // namespace
