/*
 * Checks how the Street View options reach a world's settings. A host is first judged by its form
 * alone; then a host and a key file are applied together, and the settings are read back from the
 * world. Bad input gives a message and no change, good input gives nullopt.
 */
#include "app/StreetViewOptions.h"

#include <gtest/gtest.h>

#include <fstream>

#include "src/viewer/GoogleStreetViewSettings.h"
#include "tests/support/TempDir.h"

namespace {

using promenade::ApplyStreetViewOptions;
using promenade::StreetViewHostProblem;
using tavrel::GoogleStreetViewSettings;

// A lone slash at the end is accepted, but a path, a query, a missing scheme or one other than
// http and https is refused, and the message quotes the host as given.
TEST(StreetViewOptionsTest, AHostIsASchemeAndAHostOnly) {
  for (const char* good : {"http://127.0.0.1:8080", "https://mirror.example.org", "https://mirror.example.org/"})
    EXPECT_EQ(StreetViewHostProblem(good), std::nullopt) << good;
  for (const char* bad : {"mirror.example.org", "ftp://mirror.example.org", "https://h/maps", "https://h?key=1", "file:///etc"})
    EXPECT_EQ(StreetViewHostProblem(bad),
              "--streetview-host takes a scheme and host, http(s)://HOST[:PORT], not \"" + std::string(bad) + "\"");
}

TEST(StreetViewOptionsTest, TheKeyComesFromAFileAndTheHostFromTheOptionIntoTheWorldsSettings) {
  promenade::testing::TempDir folder;
  const auto keyFile = folder.path() / "key.txt";
  // The spaces and the line break around the key must be trimmed off.
  std::ofstream(keyFile) << "  KEY-from-file-1\n";
  engine::World world;
  EXPECT_EQ(ApplyStreetViewOptions({.host = "http://127.0.0.1:9/", .keyFile = keyFile}, world), std::nullopt);
  const GoogleStreetViewSettings& settings = GoogleStreetViewSettings::Of(world);
  EXPECT_EQ(settings.apiKey, "KEY-from-file-1");
  // One option sets all four hosts, with its final slash removed.
  for (const std::string* host : {&settings.apiHost, &settings.userContentMetaHost, &settings.tileHost,
                                  &settings.userContentTileHost})
    EXPECT_EQ(*host, "http://127.0.0.1:9");

  const auto empty = folder.path() / "empty.txt";
  std::ofstream(empty) << " \n";
  engine::World other;
  EXPECT_EQ(ApplyStreetViewOptions({.host = "http://127.0.0.1:9", .keyFile = empty}, other),
            "the Street View key file " + empty.string() + " is empty");
  EXPECT_EQ(ApplyStreetViewOptions({.host = "", .keyFile = folder.path() / "missing.txt"}, other),
            "cannot read the Street View key file " + (folder.path() / "missing.txt").string());
  // The first refused call had a good host, so a problem with the key must keep the host from
  // being applied too.
  EXPECT_NE(GoogleStreetViewSettings::Of(other).tileHost, "http://127.0.0.1:9") << "nothing applied on a problem";
}

}  // namespace
