#pragma once
// A variable holding a map layer: the layer the map shows.
#include "engine/core/Ref.h"
#include "src/data/Variable.h"
#include "src/map/GeoJSONLayer.h"

namespace promenade {

class GeoJSONLayerVariable : public Variable<engine::Ref<GeoJSONLayer>> {
 public:
  GeoJSONLayerVariable() = default;
};

}  // namespace promenade
