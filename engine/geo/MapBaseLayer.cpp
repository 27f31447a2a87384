/*
 * Both hooks look up the Map each time and do nothing without one; disabling clears whatever base
 * layer the map holds by then.
 */
#include "engine/geo/MapBaseLayer.h"

#include "engine/geo/Map.h"
#include "engine/reflect/Reflect.h"

namespace engine::geo {

void MapBaseLayer::OnEnable() {
  Map* map = GetComponent<Map>();
  if (map && tiles) map->SetBaseLayer(tiles->tiles());
}

void MapBaseLayer::OnDisable() {
  if (Map* map = GetComponent<Map>()) map->SetBaseLayer(nullptr);
}

}  // namespace engine::geo

REFLECT_CLASS(engine::geo::MapBaseLayer, engine::Component).field("tiles", &engine::geo::MapBaseLayer::tiles);
