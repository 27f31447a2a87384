#include "app/ExportWebCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSource = PROMENADE_SOURCE_DIR;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(ExportWeb, WithoutAWebBuildFailsNamingTheCommandThatMakesOne) {
  promenade::testing::TempDir folder;
  const fs::path site = folder.path() / "site", empty = folder.path() / "no-build";
  fs::create_directories(empty);
  std::ostringstream out, err;
  EXPECT_EQ(promenade::ExportWeb({kSource / "tests/fixtures/scenario", site, empty}, out, err), 2);
  EXPECT_NE(err.str().find("make it with scripts/build --web"), std::string::npos) << err.str();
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
  for (const char* page : {"index.html", "page.js", "sw.js", "manifest.webmanifest", "icon-192.png", "promenade.wasm"})
    EXPECT_TRUE(fs::is_regular_file(site / page)) << page;
  const auto manifest = nlohmann::json::parse(std::ifstream(site / "site.json"));
  EXPECT_EQ(manifest["wasmSize"], 4);
  bool listedTour = false;
  for (const auto& file : manifest["files"]) {
    const std::string path = file["path"];
    EXPECT_EQ(file["size"], fs::file_size(site / path)) << path;
    listedTour = listedTour || path == "tour/tour.json";
  }
  EXPECT_TRUE(listedTour);

  // A changed wasm is a new version, so the service worker keeps the new files.
  Write(wasm / "promenade.wasm", "wasm, rebuilt");
  ASSERT_EQ(promenade::ExportWeb({tour, site, wasm}, out, err), 0);
  EXPECT_NE(nlohmann::json::parse(std::ifstream(site / "site.json"))["version"], manifest["version"]);
}

}  // namespace
