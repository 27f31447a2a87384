#pragma once
// Gives the Map on its scene object a raster base layer from a tour's
// MBTiles file while enabled; without one (or when it cannot be opened) the
// map shows its background colour.
#include "engine/core/Ref.h"
#include "engine/geo/TileSet.h"
#include "engine/scene/Component.h"

namespace engine::geo {

class MapBaseLayer : public Component {
 public:
  Ref<TileSet> tiles;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::geo
