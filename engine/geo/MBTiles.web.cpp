// The web build leaves SQLite out: a tour meant for phones ships its base
// layer as a tile folder, which the browser caches file by file. Opening an
// MBTiles file fails with a message that says so; the rest of the map works.
#include "engine/geo/MBTiles.h"

namespace engine::geo {

MBTiles::MBTiles(const std::filesystem::path& file) : _file(file.string()) {
  Fail("cannot be read by the web build, which has no SQLite; give the base layer as a tile folder");
}

MBTiles::~MBTiles() = default;

void MBTiles::Fail(const std::string& what) const { throw MBTilesError("MBTiles : \"" + _file + "\" " + what); }

// Never reached: the constructor always fails.
std::optional<std::vector<std::uint8_t>> MBTiles::ReadTile(const TileId&) {
  if (!_db || !_tileQuery) return std::nullopt;
  return std::nullopt;
}

std::optional<std::string> MBTiles::Metadata(std::string_view) const { return std::nullopt; }

}  // namespace engine::geo
