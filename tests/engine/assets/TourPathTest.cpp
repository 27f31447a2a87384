// Paths from tour files stay inside the tour folder, links included.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/TourPath.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "tests/support/TourClasses.h"
#include "tests/support/TourFolder.h"

namespace {

using promenade::testing::TourFolder;
namespace fs = std::filesystem;

class TourPathTest : public ::testing::Test {
 protected:
  // Builds one file inside the tour, two outside it, and links of each sort: to a file outside, to
  // a folder outside, and to a neighbour inside.
  void SetUp() override {
    tour.Write("media/a.txt", "inside");
    TourFolder::WriteAt(tour.outside() / "secret.txt", "outside");
    fs::create_directories(tour.outside() / "elsewhere");
    TourFolder::WriteAt(tour.outside() / "elsewhere" / "b.txt", "outside");
    fs::create_symlink(tour.outside() / "secret.txt", tour.path() / "media" / "out.txt");
    fs::create_directory_symlink(tour.outside() / "elsewhere", tour.path() / "media" / "away");
    // A relative link target is looked up from the link's own folder, so this one leads to
    // media/a.txt and stays inside.
    fs::create_symlink("a.txt", tour.path() / "media" / "alias.txt");
    // A pipe blocks whoever reads it until something writes: never opened.
    ASSERT_EQ(mkfifo((tour.path() / "media" / "pipe.txt").c_str(), 0600), 0);
  }
  TourFolder tour;
};

TEST_F(TourPathTest, RefusesPathsThatLeaveTheTour) {
  // Each case fills either the error or the resolved path, and both are compared, so a refused
  // path must also come back empty.
  struct Case {
    const char* written;
    const char* error;  // empty: accepted
    const char* resolved;
  };
  // Accepted paths lose their "." and ".." steps and doubled slashes, but a link keeps its own
  // name: media/alias.txt does not turn into media/a.txt. Refusals tell two ways out apart:
  // climbing with "..", as in media/../../secret.txt, which goes down one folder and up two, and
  // passing through a link, even one in the middle of the path, as in media/away/b.txt.
  const Case cases[] = {
      {"media/a.txt", "", "media/a.txt"},
      {"./media//a.txt", "", "media/a.txt"},
      {"media/alias.txt", "", "media/alias.txt"},  // a link that stays inside
      {"media/../media/a.txt", "", "media/a.txt"},
      {"../secret.txt", "the path \"../secret.txt\" leaves the tour folder", ""},
      {"media/../../secret.txt", "the path \"media/../../secret.txt\" leaves the tour folder", ""},
      {"/etc/passwd", "the path \"/etc/passwd\" is absolute; paths are relative to the tour folder", ""},
      {"media/out.txt", "the path \"media/out.txt\" leads outside the tour folder through a link", ""},
      {"media/away/b.txt", "the path \"media/away/b.txt\" leads outside the tour folder through a link", ""},
      {"media/none.txt", "missing file \"media/none.txt\"", ""},
      {"media", "\"media\" is a folder, not a file", ""},
      {"media/pipe.txt", "\"media/pipe.txt\" is not a regular file (a pipe, a socket or a device)", ""},
      {"", "the path \"\" is empty", ""},
      {".", "the path \".\" names the tour folder, not a file", ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.written);
    engine::TourPath path = engine::ResolveTourPath(tour.path(), test.written);
    EXPECT_EQ(path.error, test.error);
    EXPECT_EQ(path.path, test.resolved);
  }
  // Kept out of the table because a const char* would end at the NUL. The explicit lengths carry
  // it through: 11 characters, the NUL and 4 more make 16, and the message around them makes 52.
  EXPECT_EQ(engine::ResolveTourPath(tour.path(), std::string("media/a.txt\0../x", 16)).error,
            std::string("the path \"media/a.txt\0../x\" contains a NUL character", 52));
}

// The same refusal reached through an asset file, to show that references in data go through the
// path check and that the problem names the field holding the path.
TEST_F(TourPathTest, ALinkLeavingTheTourIsRefusedFromData) {
  tour.Write("tour.json", "{}");
  tour.Write("assets/note.json", R"({"$class": "TestNote", "$id": "n", "body": {"$file": "media/out.txt"}})");
  engine::LogCapture log;
  engine::World world;
  auto& store = engine::AssetStore::Of(world);
  ASSERT_TRUE(store.Open(tour.path()));
  EXPECT_EQ(store.problems(), (engine::Problems{{"assets/note.json", 1, "/body",
                                                 "the path \"media/out.txt\" leads outside the tour folder through a link"}}));
  // The note itself still loads and can be found; only its body is left empty.
  EXPECT_FALSE(store.Find<promenade::testing::TestNote>("n")->body);
}

}  // namespace
