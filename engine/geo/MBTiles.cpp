/*
 * Reads map tiles and metadata values from an SQLite file. Opening prepares one tile query, which
 * ReadTile binds and resets for each lookup, so calls to it must not overlap; Metadata prepares
 * its own. A file that cannot be used throws on opening, while absent data gives none.
 */
#include "engine/geo/MBTiles.h"

#include <sqlite3.h>

#include <memory>

namespace engine::geo {

namespace {
// Keeps 1 << zoom within a 32-bit int; a shift by 31 would not fit.
constexpr int kHighestZoom = 30;

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;
}  // namespace

MBTiles::MBTiles(const std::filesystem::path& file) : _file(file.string()) {
  // Read-only, and no URI parsing: the path is taken as it is.
  if (sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) Fail("cannot open");
  if (sqlite3_prepare_v2(_db, "SELECT tile_data FROM tiles WHERE zoom_level = ?1 AND tile_column = ?2 AND tile_row = ?3",
                         -1, &_tileQuery, nullptr) != SQLITE_OK)
    Fail("has no readable tiles table");
}

MBTiles::~MBTiles() {
  // The statement goes first, because sqlite3_close refuses a connection that still has one.
  sqlite3_finalize(_tileQuery);
  sqlite3_close(_db);
}

void MBTiles::Fail(const std::string& what) const {
  // Built before closing, since the error text belongs to the connection. Fail also frees both
  // handles, as the destructor does not run when the constructor throws.
  std::string message = "MBTiles : \"" + _file + "\" " + what + " (" + (_db ? sqlite3_errmsg(_db) : "out of memory") + ")";
  sqlite3_finalize(_tileQuery);
  sqlite3_close(_db);
  throw MBTilesError(message);
}

std::optional<std::vector<std::uint8_t>> MBTiles::ReadTile(const TileId& tile) {
  if (tile.zoom < 0 || tile.zoom > kHighestZoom) return std::nullopt;
  const int count = 1 << tile.zoom;
  if (tile.x < 0 || tile.x >= count || tile.y < 0 || tile.y >= count) return std::nullopt;
  sqlite3_reset(_tileQuery);
  sqlite3_bind_int(_tileQuery, 1, tile.zoom);
  sqlite3_bind_int(_tileQuery, 2, tile.x);
  // Stored rows count from the south and tile.y from the north: at zoom 3 there are 8 rows, so y 2
  // reads row 5.
  sqlite3_bind_int(_tileQuery, 3, count - 1 - tile.y);
  if (sqlite3_step(_tileQuery) != SQLITE_ROW || sqlite3_column_type(_tileQuery, 0) == SQLITE_NULL) {
    sqlite3_reset(_tileQuery);
    return std::nullopt;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(_tileQuery, 0));
  const int size = sqlite3_column_bytes(_tileQuery, 0);
  // Copied before the reset, which invalidates the blob pointer.
  std::vector<std::uint8_t> data(bytes, bytes + size);
  sqlite3_reset(_tileQuery);
  return data;
}

std::optional<std::string> MBTiles::Metadata(std::string_view name) const {
  sqlite3_stmt* raw = nullptr;
  // Preparing fails when there is no metadata table, which then reads as an absent value.
  if (sqlite3_prepare_v2(_db, "SELECT value FROM metadata WHERE name = ?1", -1, &raw, nullptr) != SQLITE_OK)
    return std::nullopt;
  Statement query(raw, &sqlite3_finalize);
  sqlite3_bind_text(raw, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(raw) != SQLITE_ROW) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
  return text ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace engine::geo
