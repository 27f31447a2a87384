/*
 * Decides which output files a tour would read as data assets. One search climbs to the folder
 * with tour.json; the constructor then reads the asset entries once, so later edits of that file
 * go unseen. The default output and the check of a chosen one both rest on those entries.
 */
#include "app/TourAssetFolders.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace promenade::app {

namespace fs = std::filesystem;

namespace {

// Also takes a path that doesn't exist yet, such as an output file before it is written.
fs::path Absolute(const fs::path& path) {
  std::error_code error;
  return fs::weakly_canonical(fs::absolute(path, error), error);
}

// tour.json's "assets" entries of the tour's own (the standard app's "app:" ones are not the tour's).
std::vector<std::string> AssetEntries(const fs::path& tour) {
  std::ifstream in(tour / "tour.json");
  const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> entries;
  if (root.is_object() && root.contains("assets") && root["assets"].is_array())
    for (const auto& entry : root["assets"])
      if (entry.is_string() && !entry.get<std::string>().starts_with("app:")) entries.push_back(entry.get<std::string>());
  // A missing or malformed tour.json parses to a non-object and gets this default too; an "assets"
  // key that is present but empty does not.
  if (entries.empty() && !(root.is_object() && root.contains("assets"))) entries.push_back("assets");
  return entries;
}

bool Inside(const fs::path& path, const fs::path& folder) {
  // Compares whole parts: from /t/assets, /t/assets2/a.json gives ../assets2/a.json, so it is
  // outside; the folder itself gives ".".
  const fs::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace

std::optional<fs::path> FindTourFolder(const fs::path& start) {
  std::error_code error;
  fs::path folder = Absolute(start);
  if (!fs::is_directory(folder, error)) folder = folder.parent_path();
  for (;; folder = folder.parent_path()) {
    if (fs::is_regular_file(folder / "tour.json", error)) return folder;
    // The root is its own parent, which ends the climb.
    if (folder == folder.parent_path()) return std::nullopt;
  }
}

TourAssetFolders::TourAssetFolders(fs::path tour) : _tour(Absolute(tour)), _entries(AssetEntries(_tour)) {}

std::optional<fs::path> TourAssetFolders::DefaultOutput(const std::string& stem) const {
  std::error_code error;
  // A name without .json counts as a folder even before it exists: ["a.json", "content"] with stem
  // "x" gives content/x.json in the tour.
  for (const std::string& entry : _entries)
    if (fs::path(entry).extension() != ".json" || fs::is_directory(_tour / entry, error))
      return (_tour / entry / (stem + ".json")).lexically_normal();
  return std::nullopt;
}

std::string TourAssetFolders::NotReadAt(const fs::path& output) const {
  const fs::path file = Absolute(output);
  std::error_code error;
  for (const std::string& entry : _entries) {
    const fs::path listed = Absolute(_tour / entry);
    // A listed file matches whatever its extension; inside a folder only .json counts.
    if (file == listed) return {};
    const bool folder = fs::is_directory(listed, error) || fs::path(entry).extension() != ".json";
    if (folder && file.extension() == ".json" && Inside(file, listed)) return {};
  }
  std::string read;
  for (const std::string& entry : _entries) read += (read.empty() ? "" : ", ") + entry;
  if (read.empty()) read = "no file or folder";
  return "the tour " + _tour.string() + " reads its data assets from " + read + " (tour.json's \"assets\"); " +
         output.string() + " is not among them, so the tour would not read it (choose -o there)";
}

}  // namespace promenade::app
