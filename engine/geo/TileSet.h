#pragma once
// An MBTiles file of the tour as a medium ({"$file": "media/old-town.mbtiles"}),
// opened read-only when first needed; the tile source of a MapBaseLayer.
#include <memory>

#include "engine/assets/Media.h"
#include "engine/geo/MBTiles.h"

namespace engine::geo {

class TileSet : public Media {
 public:
  // Opens the file on first use; none when it cannot be opened (logged).
  std::shared_ptr<MBTiles> tiles();

 protected:
  void OnLoad(const std::filesystem::path& file) override;
  void OnRelease() override { _tiles.reset(); }

 private:
  std::shared_ptr<MBTiles> _tiles;
};

}  // namespace engine::geo
