/*
 * Builds small SQLite tile files on the spot and reads them back, first directly and then through
 * a map and its base layer component. The files number rows from the south while callers count
 * from the north, so most checks turn on which stored row a tile number leads to. A tile that is
 * not there gives no bytes, but a file that cannot serve as a tile store is refused when it is
 * opened. Through the component, such a file leaves the map without a base layer and an error in
 * the log.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/geo/MBTiles.h"
#include "engine/geo/MapBaseLayer.h"
#include "engine/geo/TileSet.h"
#include "engine/geo/Map.h"
#include "engine/geo/WebMercator.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::geo::MBTiles;
using engine::geo::MBTilesError;
using engine::geo::TileId;
using Bytes = std::vector<std::uint8_t>;

// Removes what an earlier run may have left, so that tables can be created afresh and a path meant
// to be missing really is.
std::string TempPath(const std::string& name) {
  const std::string path = ::testing::TempDir() + name;
  std::filesystem::remove(path);
  return path;
}

void Execute(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  // A fatal assertion leaves just this helper, not the test that called it; the test goes on but
  // is marked as failed.
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
}

// A file as tile tools write it: rows counted from the south (TMS).
std::string WriteTiles(const std::string& name) {
  const std::string path = TempPath(name);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // Zoom 2 has four rows, so row 3 in the file is y = 3 - 3 = 0 for callers, and row 0 is y = 3.
  // The two tiles in column 1 hold different bytes, so a reader that forgot to flip would return
  // the wrong ones.
  Execute(db, "CREATE TABLE metadata (name TEXT, value TEXT);"
              "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, tile_data BLOB);"
              "INSERT INTO metadata VALUES ('format', 'png'), ('maxzoom', '2');"
              "INSERT INTO tiles VALUES (2, 1, 3, x'89504E47'), (2, 1, 0, x'FFD8FF'), (0, 0, 0, x'00');");
  sqlite3_close(db);
  return path;
}

// The cases without bytes are a tile that is not stored, column 4 where zoom 2 ends at 3, a
// negative row, and zoom 31, where the number of rows, 2 to the power 31, no longer fits a signed
// 32-bit integer.
TEST(MBTiles, ReadsTilesByTheirSlippyMapNumbersWithRowsFlipped) {
  MBTiles tiles(WriteTiles("flip.mbtiles"));
  struct Case {
    TileId tile;
    std::optional<Bytes> bytes;
  } cases[] = {
      {{2, 1, 0}, Bytes{0x89, 0x50, 0x4E, 0x47}},  // stored as row 3
      {{2, 1, 3}, Bytes{0xFF, 0xD8, 0xFF}},        // stored as row 0
      {{0, 0, 0}, Bytes{0x00}},
      {{2, 2, 0}, std::nullopt},
      {{2, 4, 0}, std::nullopt},
      {{2, 1, -1}, std::nullopt},
      {{31, 0, 0}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(tiles.ReadTile(c.tile), c.bytes) << c.tile.zoom << "/" << c.tile.x << "/" << c.tile.y;
  EXPECT_EQ(tiles.Metadata("format"), "png");
  EXPECT_EQ(tiles.Metadata("bounds"), std::nullopt);
  EXPECT_EQ(tiles.Metadata("x' OR '1'='1"), std::nullopt) << "names are bound, not spliced into the query";
}

// Three faults with a message each: no file, a file that is no database, and a database without
// tiles. SQLite does not read a file's content on opening it, so the text file is found out at the
// first look at its tables.
TEST(MBTiles, RefusesWhatIsNotATileFile) {
  const std::string missing = TempPath("missing.mbtiles");
  const std::string text = TempPath("text.mbtiles");
  std::ofstream(text) << "not a database, though long enough to look at: " << std::string(200, 'x');
  const std::string empty = TempPath("empty.mbtiles");
  sqlite3* db = nullptr;
  sqlite3_open(empty.c_str(), &db);
  Execute(db, "CREATE TABLE metadata (name TEXT, value TEXT);");
  sqlite3_close(db);

  struct Case {
    std::string path;
    std::string error;
  } cases[] = {
      {missing, "MBTiles : \"" + missing + "\" cannot open (unable to open database file)"},
      {text, "MBTiles : \"" + text + "\" has no readable tiles table (file is not a database)"},
      {empty, "MBTiles : \"" + empty + "\" has no readable tiles table (no such table: tiles)"},
  };
  for (const auto& c : cases) {
    try {
      MBTiles tiles(c.path);
      // Records the failure without leaving the test, so the remaining files are still tried.
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const MBTilesError& error) {
      EXPECT_EQ(error.what(), c.error);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(missing)) << "opened read-only: nothing is created";
}

class MapBaseLayerTest : public promenade::testing::WorldTest {};

TEST_F(MapBaseLayerTest, TheMapReadsItsVisibleTilesFromTheBaseLayer) {
  auto& map = world.CreateGameObject("Map").AddComponent<engine::geo::Map>();
  EXPECT_EQ(map.baseLayer(), nullptr) << "a plain background by default";
  map.SetBaseLayer(std::make_shared<MBTiles>(WriteTiles("map.mbtiles")));
  map.SetViewport({0, 0, 256, 256});
  // The point (1.5, 0.5) in tile units is the middle of tile 1/0 at zoom 2. A view of 256 by 256
  // centred there is filled by that one tile, so a single visible tile is expected.
  map.SetCentreAndZoom(engine::geo::WebMercator::FromTile({1.5, 0.5}, 2), 2);
  const auto tiles = map.VisibleTiles();
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(map.baseLayer()->ReadTile(tiles[0].id), (Bytes{0x89, 0x50, 0x4E, 0x47}));
}

TEST_F(MapBaseLayerTest, TheComponentGivesTheMapATourFilesTilesWhileEnabled) {
  engine::GameObject& object = world.CreateGameObject("Map");
  auto& map = object.AddComponent<engine::geo::Map>();
  engine::geo::TileSet file, missing;
  // The first string is the name a tour uses and the one shown in the log; the second is the file
  // actually opened.
  file.SetSource("media/map.mbtiles", WriteTiles("component.mbtiles"));
  missing.SetSource("media/none.mbtiles", TempPath("none.mbtiles"));

  auto& layer = object.AddComponent<engine::geo::MapBaseLayer>();
  EXPECT_EQ(map.baseLayer(), nullptr) << "no file given";
  // The tiles are assigned while the component is disabled, and the map receives them on enabling.
  // Disabling takes them away again.
  layer.SetEnabled(false);
  layer.tiles = &file;
  layer.SetEnabled(true);
  ASSERT_NE(map.baseLayer(), nullptr);
  EXPECT_EQ(map.baseLayer()->ReadTile({0, 0, 0}), Bytes{0x00});
  layer.SetEnabled(false);
  EXPECT_EQ(map.baseLayer(), nullptr);

  // Enabling with a file that cannot be loaded does not throw: the map keeps its plain background
  // and the log names the file.
  layer.tiles = &missing;
  layer.SetEnabled(true);
  EXPECT_EQ(map.baseLayer(), nullptr);
  EXPECT_TRUE(log.ContainsPrefix(engine::LogLevel::Error, "TileSet : could not load \"media/none.mbtiles\": "));
}

}  // namespace
