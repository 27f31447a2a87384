/*
 * Keeps entries in a list ordered by last use, with a hash index of iterators into it. Get moves a
 * hit to the front; a miss is decoded, inserted and may push out the last entry. A failed decode
 * is stored as a null texture, so it counts as a hit next time.
 */
#include "engine/geo/TileCache.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"

namespace engine::geo {

std::size_t TileCache::KeyHash::operator()(const Key& key) const {
  // 64 bits even where size_t has 32 (wasm32), folded down there.
  const std::uint64_t packed = (static_cast<std::uint64_t>(key.zoom) << 58) ^ (static_cast<std::uint64_t>(key.x) << 29) ^
                               static_cast<std::uint64_t>(key.y);
  return static_cast<std::size_t>(packed ^ (packed >> 32));
}

TileCache::TileCache(std::size_t capacity) : _capacity(capacity) {
  if (capacity == 0) throw std::invalid_argument("TileCache : the capacity must be at least one tile");
}

// The cache owns the returned texture: a later Get may destroy it by eviction or by a change of
// source, which is noticed by address.
Texture2D* TileCache::Get(TileSource& source, const TileId& tile) {
  if (&source != _source) {
    _index.clear();
    _entries.clear();
    _source = &source;
  }
  const Key key{tile.zoom, tile.x, tile.y};
  if (auto found = _index.find(key); found != _index.end()) {
    // Splicing relinks the node without invalidating iterators, so the index stays correct.
    _entries.splice(_entries.begin(), _entries, found->second);
    return found->second->texture.get();
  }
  _entries.push_front({key, Decode(source, tile)});
  _index[key] = _entries.begin();
  if (_entries.size() > _capacity) {
    // The index goes first, as its key is read from the entry about to be destroyed.
    _index.erase(_entries.back().key);
    _entries.pop_back();
  }
  return _entries.front().texture.get();
}

std::unique_ptr<Texture2D> TileCache::Decode(TileSource& source, const TileId& tile) const {
  auto bytes = source.ReadTile(tile);
  if (!bytes) return nullptr;
  try {
    auto texture = std::make_unique<Texture2D>(DecodeImage(*bytes));
    texture->SetWrapMode(TextureWrapMode::Clamp);
    return texture;
  } catch (const ImageError& error) {
    LogWarning("Map : tile " + std::to_string(tile.zoom) + "/" + std::to_string(tile.x) + "/" +
               std::to_string(tile.y) + " of the base layer cannot be decoded: " + error.what());
    return nullptr;
  }
}

}  // namespace engine::geo
