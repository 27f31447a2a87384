/*
 * Builds the list of places where the demo tour may be and takes the first that holds a tour.json,
 * remembering what was tried for the error message.
 */
#include "app/DefaultTour.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/BundledAssets.h"

namespace promenade {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDemoTour = "demo";

std::vector<fs::path> Candidates() {
  std::vector<fs::path> candidates;
  // A variable set to nothing counts as unset; otherwise the candidate would be "demo" in the
  // working folder.
  if (const char* tours = std::getenv("PROMENADE_TOURS"); tours && *tours) candidates.push_back(fs::path(tours) / kDemoTour);
  std::error_code error;
  // Where this link can't be read, the installed candidate is left out. Taking the parent twice
  // leads from /usr/bin/promenade to /usr.
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error)
    candidates.push_back(executable.parent_path().parent_path() / PROMENADE_INSTALL_DATADIR / "promenade" / "tours" / kDemoTour);
  candidates.push_back(fs::path(PROMENADE_SOURCE_DIR) / "tours" / kDemoTour);
  return candidates;
}

}  // namespace

std::string TourLookup::FailureText() const {
  std::string text = "no demo tour (a folder with a tour.json): tried";
  for (std::size_t i = 0; i < tried.size(); ++i)
    text += (i == 0 ? " " : i + 1 == tried.size() ? " and " : ", ") + tried[i].string();
  return text + "; give the tour folder, or set PROMENADE_TOURS to a folder that holds demo/";
}

TourLookup FindDefaultTour() {
  TourLookup lookup;
  for (const fs::path& candidate : Candidates()) {
    lookup.tried.push_back(candidate);
    std::error_code error;
    // With the error code, an unreadable path counts as not found instead of throwing.
    if (fs::is_regular_file(candidate / "tour.json", error)) {
      lookup.found = candidate;
      break;
    }
  }
  return lookup;
}

std::filesystem::path StandardAppFolder() { return engine::BundledAssetsFolder() / "app"; }

}  // namespace promenade
