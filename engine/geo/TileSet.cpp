/*
 * Opens the tile file through the Media loading hooks: tiles() triggers Load(), OnLoad fills the
 * shared pointer, and registration ties the class to ".mbtiles".
 */
#include "engine/geo/TileSet.h"

#include "engine/assets/MediaLoaders.h"
#include "engine/reflect/Reflect.h"

namespace engine::geo {

std::shared_ptr<MBTiles> TileSet::tiles() {
  Load();
  return _tiles;
}

void TileSet::OnLoad(const std::filesystem::path& file) { _tiles = std::make_shared<MBTiles>(file); }

namespace {
const bool registered = RegisterMediaLoader<TileSet>({".mbtiles"});
}  // namespace

}  // namespace engine::geo

REFLECT_CLASS(engine::geo::TileSet, engine::Media);
