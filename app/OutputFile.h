#pragma once
// Output files of the commands are written whole or not at all: the text goes
// to a temporary file beside the target, which is then renamed over it, so a
// full disk or an abort leaves the former file as it was.
#include <filesystem>
#include <string>
#include <string_view>

namespace promenade {

// What went wrong (the target untouched), or an empty string.
std::string ReplaceFile(const std::filesystem::path& path, std::string_view text);

}  // namespace promenade
