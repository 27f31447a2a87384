#pragma once
// Raster tiles from an MBTiles file, so a tour's map works offline. The file
// is an SQLite database opened read-only; its rows count from the south (the
// TMS scheme), so a tile's y is flipped on the way in.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/geo/TileSource.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::geo {

class MBTilesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MBTiles : public TileSource {
 public:
  // Throws MBTilesError when the file is missing, is not SQLite or has no
  // tiles table.
  explicit MBTiles(const std::filesystem::path& file);
  ~MBTiles() override;
  MBTiles(const MBTiles&) = delete;
  MBTiles& operator=(const MBTiles&) = delete;

  // None for a tile outside the file, or outside the world's grid.
  std::optional<std::vector<std::uint8_t>> ReadTile(const TileId& tile) override;
  // A value of the metadata table ("format", "minzoom", "bounds", ...).
  std::optional<std::string> Metadata(std::string_view name) const;

 private:
  [[noreturn]] void Fail(const std::string& what) const;

  std::string _file;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _tileQuery = nullptr;
};

}  // namespace engine::geo
