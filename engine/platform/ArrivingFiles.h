#pragma once
// Files still on their way. The web page starts a tour before its large
// pictures have arrived, with only their headers written (so the tour opens
// and knows their sizes), and writes each whole when it comes. On the desktop
// every file is whole.
#include <filesystem>

namespace engine {

// True while `file` holds its header alone; asks for it to be fetched next.
bool FileArriving(const std::filesystem::path& file);

}  // namespace engine
