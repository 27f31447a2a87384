#pragma once
// Where an import writes for a tour: the tour is the first folder holding a
// tour.json from a starting folder upward, and the assets it reads are the
// files and folders of tour.json's "assets" (the "assets" folder without
// one). An output outside them would be written and never read.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace promenade::app {

// The first folder from `start` (a folder, or a file's folder) upward that holds a tour.json.
std::optional<std::filesystem::path> FindTourFolder(const std::filesystem::path& start);

class TourAssetFolders {
 public:
  explicit TourAssetFolders(std::filesystem::path tour);

  const std::filesystem::path& tour() const { return _tour; }
  // `<first assets folder>/<stem>.json`; none when tour.json lists files only.
  std::optional<std::filesystem::path> DefaultOutput(const std::string& stem) const;
  // Why the tour would not read `output` as data assets, or an empty string.
  std::string NotReadAt(const std::filesystem::path& output) const;

 private:
  std::filesystem::path _tour;
  std::vector<std::string> _entries;  // tour-relative, as tour.json lists them
};

}  // namespace promenade::app
