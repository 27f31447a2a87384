#pragma once
// The base layer's tiles as textures, decoded once and kept for the most
// recently drawn `capacity` tiles, so panning back and forth reads and decodes
// nothing again while memory stays bounded. A tile the source lacks or cannot
// be decoded is remembered as missing (among the same recent tiles) and the
// map's background shows there; a bad tile is reported once.
#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

#include "engine/geo/TileSource.h"
#include "engine/render/Texture2D.h"

namespace engine::geo {

class TileCache {
 public:
  static constexpr std::size_t kDefaultCapacity = 128;

  // Throws std::invalid_argument for a capacity of 0.
  explicit TileCache(std::size_t capacity = kDefaultCapacity);

  // The tile's texture, read and decoded on first use; none when missing.
  // A different source than the last one empties the cache first.
  Texture2D* Get(TileSource& source, const TileId& tile);

  std::size_t size() const { return _entries.size(); }
  std::size_t capacity() const { return _capacity; }

 private:
  struct Key {
    int zoom, x, y;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Entry {
    Key key;
    std::unique_ptr<Texture2D> texture;  // none: missing
  };

  std::unique_ptr<Texture2D> Decode(TileSource& source, const TileId& tile) const;

  std::size_t _capacity;
  const TileSource* _source = nullptr;
  std::list<Entry> _entries;  // most recently used first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> _index;
};

}  // namespace engine::geo
