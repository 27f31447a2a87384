// The page (web/page.js) keeps the list of the files it is still downloading.
#include <emscripten/emscripten.h>

#include "engine/platform/ArrivingFiles.h"

namespace engine {

namespace {
// clang-format off
EM_JS(int, promenade_file_arriving, (const char* path), {
  return Module.promenadeFileArriving ? Module.promenadeFileArriving(UTF8ToString(path)) : 0;
});
// clang-format on
}  // namespace

bool FileArriving(const std::filesystem::path& file) { return promenade_file_arriving(file.c_str()) != 0; }

}  // namespace engine
