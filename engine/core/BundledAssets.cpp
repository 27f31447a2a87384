/*
 * Asks the running executable where it lives and looks for the assets relative to that, falling
 * back to a folder fixed at compile time.
 */
#include "engine/core/BundledAssets.h"

#include <system_error>

#ifndef PROMENADE_ASSETS_DIR
#define PROMENADE_ASSETS_DIR "assets"
#endif
#ifndef PROMENADE_INSTALL_DATADIR
#define PROMENADE_INSTALL_DATADIR "share"
#endif

namespace engine {

namespace fs = std::filesystem;

fs::path BundledAssetsFolder() {
  std::error_code error;
  // The error_code overloads turn a missing link or folder into the fallback instead of an
  // exception.
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    fs::path installed = executable.parent_path().parent_path() / PROMENADE_INSTALL_DATADIR / "promenade" / "assets";
    if (fs::is_directory(installed, error)) return installed;
  }
  return PROMENADE_ASSETS_DIR;
}

}  // namespace engine
