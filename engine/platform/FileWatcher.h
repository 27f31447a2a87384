#pragma once
// Notices the files of a folder tree that were changed, added or removed
// since the last look, by their modification time and size. Polling keeps
// one way for every platform: the browser's file system never changes under
// the app, so there it simply finds nothing.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

class FileWatcher {
 public:
  // Takes the folder's files as they are now; Changes() reports against them.
  explicit FileWatcher(std::filesystem::path folder);

  // The folder-relative paths ('/' between names) changed, added or removed
  // since the last call (or since construction), in order.
  std::vector<std::string> Changes();

 private:
  struct Stamp {
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  std::map<std::string, Stamp> Scan() const;

  std::filesystem::path _folder;
  std::map<std::string, Stamp> _known;
};

}  // namespace engine
