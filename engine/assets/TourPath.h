#pragma once
// Paths written in tour files resolve inside the tour folder only: absolute
// paths, ".." steps that leave the folder and links that lead outside are
// refused, so a tour can never make the app read other files.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct TourPath {
  std::filesystem::path file;  // the file on disk
  std::string path;            // normalised, relative to the tour folder ("media/a.png")
  std::string error;           // why the path is refused; empty when it is fine

  explicit operator bool() const { return error.empty(); }
};

// Why the file at `file` cannot be read as one, named `shown` in the message
// ("missing file \"media/a.png\"", "\"media\" is a folder, not a file", and a
// pipe or device, whose reading could block for ever); empty for a regular file.
std::string NotARegularFile(const std::filesystem::path& file, std::string_view shown);

// Resolves a path from a tour file. With mustExist, a missing file is an error too.
TourPath ResolveTourPath(const std::filesystem::path& tourFolder, std::string_view written, bool mustExist = true);

}  // namespace engine
