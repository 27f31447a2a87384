#pragma once
// Where `run` and `demo` find the demo tour when they are given no folder.
// The first of these that holds a tour.json wins:
//   1. $PROMENADE_TOURS/demo     (a folder of tours, set by the user)
//   2. <prefix>/share/promenade/tours/demo, for a binary installed as <prefix>/bin/promenade
//   3. tours/demo of the source tree the binary was built from
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace promenade {

struct TourLookup {
  std::optional<std::filesystem::path> found;
  std::vector<std::filesystem::path> tried;  // in order, up to the one found

  // "no demo tour: tried a, b and c"
  std::string FailureText() const;
};

TourLookup FindDefaultTour();

// The standard app (its scene, templates and wiring), which tours without a
// scene of their own run on: assets/app of the bundled assets.
std::filesystem::path StandardAppFolder();

}  // namespace promenade
