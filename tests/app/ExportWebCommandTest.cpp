/*
 * Exports small tours into temporary folders by calling ExportWeb in this process, then reads the
 * site back from disk. The web build is two short text files, since the exporter is only asked to
 * copy it, not to run it. The checks start from site.json, which holds the version, the size of
 * the wasm, the list of files and the name of the file of picture headers. Problems are read from
 * the error stream, and the return value is 0 for success and 2 when there is no web build.
 */
#include "app/ExportWebCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/render/ImageCodec.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSource = PROMENADE_SOURCE_DIR;

// Replaces a file that is already there, which the version test relies on. The stream closes at
// the end of its statement, so the text is on disk before the export reads it.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(ExportWeb, WithoutAWebBuildFailsNamingTheCommandThatMakesOne) {
  promenade::testing::TempDir folder;
  const fs::path site = folder.path() / "site", empty = folder.path() / "no-build";
  // The folder exists but is empty, so the export has to notice the missing build files and not
  // just a missing folder.
  fs::create_directories(empty);
  std::ostringstream out, err;
  EXPECT_EQ(promenade::ExportWeb({kSource / "tests/fixtures/scenario", site, empty}, out, err), 2);
  EXPECT_NE(err.str().find("make it with scripts/build --web"), std::string::npos) << err.str();
  // site.json must not appear after a failure, or the folder would look like a finished site.
  EXPECT_FALSE(fs::exists(site / "site.json"));
}

TEST(ExportWeb, WritesThePageTheWasmAndEveryTourFileWithAVersionThatFollowsThem) {
  promenade::testing::TempDir folder;
  const fs::path site = folder.path() / "site", wasm = folder.path() / "build";
  Write(wasm / "promenade.js", "// loader");
  Write(wasm / "promenade.wasm", "wasm");
  const fs::path tour = kSource / "tests/fixtures/scenario";
  std::ostringstream out, err;
  ASSERT_EQ(promenade::ExportWeb({tour, site, wasm}, out, err), 0) << err.str();
  // The build folder holds only promenade.js and promenade.wasm, so the page, the service worker
  // and the icons must come from elsewhere.
  for (const char* page : {"index.html", "page.js", "sw.js", "manifest.webmanifest", "icon-192.png", "promenade.wasm"})
    EXPECT_TRUE(fs::is_regular_file(site / page)) << page;
  const auto manifest = nlohmann::json::parse(std::ifstream(site / "site.json"));
  // The text "wasm" is four bytes long.
  EXPECT_EQ(manifest["wasmSize"], 4);
  bool listedTour = false;
  for (const auto& file : manifest["files"]) {
    const std::string path = file["path"];
    // Paths in the manifest are relative to the site folder, and each size must be that of the
    // file as exported.
    EXPECT_EQ(file["size"], fs::file_size(site / path)) << path;
    listedTour = listedTour || path == "tour/tour.json";
  }
  EXPECT_TRUE(listedTour);

  // A changed wasm is a new version, so the service worker keeps the new files.
  Write(wasm / "promenade.wasm", "wasm, rebuilt");
  ASSERT_EQ(promenade::ExportWeb({tour, site, wasm}, out, err), 0);
  // The tour and the site folder are the same as before, so only the wasm can have changed the
  // version.
  EXPECT_NE(nlohmann::json::parse(std::ifstream(site / "site.json"))["version"], manifest["version"]);
}

// The first scene starts before the large pictures arrive: their headers come
// first, from heads.bin, so the tour opens knowing their sizes.
TEST(ExportWeb, LargePicturesComeWithTheirHeadersFirst) {
  promenade::testing::TempDir folder;
  const fs::path site = folder.path() / "site", wasm = folder.path() / "build", tour = folder.path() / "tour";
  Write(wasm / "promenade.js", "// loader");
  Write(wasm / "promenade.wasm", "wasm");
  Write(tour / "tour.json", R"({"name": "t", "startScene": "scenes/start.json"})");
  engine::Image noise(160, 120, 3);
  fs::create_directories(tour / "media");
  std::uint32_t state = 12345;  // noise, which neither format compresses much
  // Each byte is the top eight bits of a 32-bit generator, whose low bits repeat after short
  // periods and would compress better. Unsigned overflow simply wraps, and the fixed seed gives
  // the same picture on every run.
  for (auto& value : noise.pixels) value = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
  engine::WritePng(tour / "media/large.png", noise);
  const std::vector<std::uint8_t> jpeg = engine::EncodeJpeg(noise, 95);
  std::ofstream(tour / "media/large.jpg", std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
  // A 4x4 picture is small enough to be sent whole, so it gets no head.
  engine::WritePng(tour / "media/small.png", engine::Image(4, 4, 3));
  std::ostringstream out, err;
  ASSERT_EQ(promenade::ExportWeb({tour, site, wasm}, out, err), 0) << err.str();

  const auto manifest = nlohmann::json::parse(std::ifstream(site / "site.json"));
  const std::vector<std::uint8_t> heads = engine::ReadFileBytes(site / manifest["heads"].get<std::string>());
  std::map<std::string, nlohmann::json> entries;
  for (const auto& file : manifest["files"]) entries[file["path"]] = file;
  for (const char* large : {"tour/media/large.png", "tour/media/large.jpg"}) {
    ASSERT_TRUE(entries[large].contains("head")) << large;
    // A head is a pair, offset and length, into the one file that holds all the heads.
    const std::size_t at = entries[large]["head"][0], length = entries[large]["head"][1];
    ASSERT_LE(at + length, heads.size());
    const std::vector<std::uint8_t> whole = engine::ReadFileBytes(site / large);
    // The head must be an exact copy of the picture's first bytes, not a header written anew.
    EXPECT_TRUE(std::equal(heads.begin() + at, heads.begin() + at + length, whole.begin())) << large;
    // Reads the size from the head alone, which shows that it was cut long enough. In a JPEG the
    // size can stand behind other segments, so a fixed few bytes would not do.
    const engine::ImageInfo info = engine::ReadImageInfo(std::span(heads).subspan(at, length));
    EXPECT_EQ(info.width, 160) << large;
    EXPECT_EQ(info.height, 120) << large;
  }
  EXPECT_FALSE(entries["tour/media/small.png"].contains("head"));
  EXPECT_FALSE(entries["tour/tour.json"].contains("head"));
}

}  // namespace
