#pragma once
// The files shipped with Promenade itself (the font, the standard app scene),
// found beside an installed executable (<prefix>/share/promenade/assets for
// <prefix>/bin/promenade) or else in the source tree it was built from.
#include <filesystem>

namespace engine {

std::filesystem::path BundledAssetsFolder();

}  // namespace engine
