// The tour's files watched for author mode: what changed since the last look.
#include "engine/platform/FileWatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TourFolder.h"

namespace {

using promenade::testing::TourFolder;
using Paths = std::vector<std::string>;

TEST(FileWatcher, ReportsEachChangedAddedOrRemovedFileOnce) {
  TourFolder tour;
  tour.Write("tour.json", "{}");
  tour.Write("scenes/main.json", R"({"objects": []})");
  tour.Write("media/old.txt", "old");
  engine::FileWatcher watcher(tour.path());
  // The constructor takes the first look, so files that were there already are not reported as
  // added.
  EXPECT_EQ(watcher.Changes(), Paths{});

  tour.Write("scenes/main.json", R"({"objects": [{"name": "New"}]})");
  tour.Write("assets/new.json", "[]");
  std::filesystem::remove(tour.path() / "media" / "old.txt");
  // Changed, added and removed files come in one list, sorted and relative to the watched folder.
  EXPECT_EQ(watcher.Changes(), (Paths{"assets/new.json", "media/old.txt", "scenes/main.json"}));
  // Each call makes what it saw the basis for the next.
  EXPECT_EQ(watcher.Changes(), Paths{});
}

TEST(FileWatcher, AFolderThatIsGoneHasNoFiles) {
  TourFolder tour;
  tour.Write("tour.json", "{}");
  engine::FileWatcher watcher(tour.path());
  std::filesystem::remove_all(tour.path());
  // A missing folder counts as an empty one: its former file is reported as removed, and nothing
  // is thrown.
  EXPECT_EQ(watcher.Changes(), Paths{"tour.json"});
  EXPECT_EQ(watcher.Changes(), Paths{});
}

}  // namespace
