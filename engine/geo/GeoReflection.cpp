// The map's components as tour scenes name them, so app components can refer
// to the map ({"$object": "Map", "$component": "Map"}) and scenes can set its
// view.
#include "engine/geo/GeoPosition.h"
#include "engine/geo/LocationService.h"
#include "engine/geo/Map.h"
#include "engine/geo/MarkerManager.h"
#include "engine/reflect/Reflect.h"

using engine::geo::GeoPosition;
using engine::geo::LocationService;
using engine::geo::Map;
using engine::geo::MarkerManager;

REFLECT_RECORD(GeoPosition).field("longitude", &GeoPosition::longitude).field("latitude", &GeoPosition::latitude);

REFLECT_CLASS(Map, engine::Component)
    .property("centre", &Map::centre, &Map::SetCentre)
    .property("zoom", &Map::zoom, &Map::SetZoom)
    .field("backgroundColor", &Map::backgroundColor)
    .field("clickTolerance", &Map::clickTolerance)
    .field("hitTolerance", &Map::hitTolerance)
    .field("wheelZoomStep", &Map::wheelZoomStep)
    .field("fitMargin", &Map::fitMargin)
    .method("FitToMarkers", &Map::FitToMarkers);

REFLECT_CLASS(MarkerManager, engine::Component)
    .field("hitRadius", &MarkerManager::hitRadius)
    .field("pinColor", &MarkerManager::pinColor)
    .field("pinRadius", &MarkerManager::pinRadius);

REFLECT_CLASS(LocationService, engine::Component);
