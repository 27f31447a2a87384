#pragma once
// Where the map's raster base layer comes from. A source hands back a tile's
// encoded bytes (PNG, JPEG, WebP, as stored); decoding belongs to the renderer.
#include <cstdint>
#include <optional>
#include <vector>

namespace engine::geo {

// A tile in the XYZ scheme: x from the west, y from the north, both in
// [0, 2^zoom).
struct TileId {
  int zoom = 0;
  int x = 0;
  int y = 0;
  bool operator==(const TileId&) const = default;
};

class TileSource {
 public:
  virtual ~TileSource() = default;
  // The tile's encoded bytes, or none when the source has no such tile.
  virtual std::optional<std::vector<std::uint8_t>> ReadTile(const TileId& tile) = 0;
};

}  // namespace engine::geo
