#pragma once
// SDL and Mesa unload EGL and the driver when the GL context goes, before the
// leak checker reads the stacks of their own leftovers at exit. Kept mapped
// (every library loaded by the time a window exists), those stacks can be
// named and suppressed.
#include <dlfcn.h>
#include <link.h>

#include <memory>
#include <string>

#include "engine/platform/Window.h"

namespace promenade::testing {

inline void KeepGraphicsLibrariesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (*info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// Opens the one offscreen window a test program draws into, keeping the
// graphics libraries loaded; where none can be had, says why in unavailable.
inline void OpenOffscreenWindow(const char* title, int width, int height, std::unique_ptr<engine::Window>& window,
                                std::string& unavailable) {
  try {
    window = std::make_unique<engine::Window>(
        engine::WindowOptions{.title = title, .width = width, .height = height, .headless = true, .vsync = false});
    KeepGraphicsLibrariesLoaded();
  } catch (const engine::GraphicsUnavailable& error) {
    unavailable = error.what();
  }
}

}  // namespace promenade::testing
