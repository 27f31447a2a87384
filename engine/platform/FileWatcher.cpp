/*
 * Finds changed files by comparing two snapshots of a folder tree, keyed by relative path. The
 * constructor takes the first; each later look scans again, compares and keeps the new snapshot as
 * the next base.
 */
#include "engine/platform/FileWatcher.h"

#include <utility>

namespace engine {

namespace fs = std::filesystem;

// Scan reads _folder, so _folder must stay declared before _known.
FileWatcher::FileWatcher(fs::path folder) : _folder(std::move(folder)), _known(Scan()) {}

std::map<std::string, FileWatcher::Stamp> FileWatcher::Scan() const {
  std::map<std::string, Stamp> files;
  std::error_code error;
  // With an error code, a missing folder yields an empty map instead of an exception.
  for (fs::recursive_directory_iterator it(_folder, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    std::error_code unreadable;
    if (!it->is_regular_file(unreadable)) continue;
    Stamp stamp{it->last_write_time(unreadable), it->file_size(unreadable)};
    if (!unreadable) files.emplace(it->path().lexically_relative(_folder).generic_string(), stamp);
  }
  return files;
}

std::vector<std::string> FileWatcher::Changes() {
  std::map<std::string, Stamp> now = Scan();
  std::vector<std::string> changed;
  auto before = _known.begin();
  auto after = now.begin();
  // Both maps are in path order: one merge finds what differs.
  while (before != _known.end() || after != now.end()) {
    // From {a, b} to {b, c}: a is removed, b is compared by stamp, c is added.
    if (after == now.end() || (before != _known.end() && before->first < after->first)) {
      changed.push_back((before++)->first);
    } else if (before == _known.end() || after->first < before->first) {
      changed.push_back((after++)->first);
    } else {
      if (!(before->second == after->second)) changed.push_back(after->first);
      ++before;
      ++after;
    }
  }
  _known = std::move(now);
  return changed;
}

}  // namespace engine
