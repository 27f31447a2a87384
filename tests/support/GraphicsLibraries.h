#pragma once
// SDL and Mesa unload EGL and the driver when the GL context goes, before the
// leak checker reads the stacks of their own leftovers at exit. Kept mapped
// (every library loaded by the time a window exists), those stacks can be
// named and suppressed.
#include <dlfcn.h>
#include <link.h>

namespace promenade::testing {

inline void KeepGraphicsLibrariesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (*info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace promenade::testing
