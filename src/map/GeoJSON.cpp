/*
 * Puts GeoJSON layers on a map and reads single features out of parsed JSON. Start draws the
 * layers while its own map is set in the world's FeatureDrawing state, then stores the first layer
 * in the current-layer variable. Showing and zooming both begin by copying that variable into
 * _currentGeoJSONLayer, so the variable decides and the field is a copy from the last read. The
 * static readers keep no state; the layers' import uses them for a feature's type, name and
 * properties.
 */
#include "src/map/GeoJSON.h"

#include <array>
#include <utility>

#include "engine/geo/Map.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"
#include "src/map/Feature.h"
#include "src/map/GeoJSONLayer.h"
#include "src/map/GeoJSONLayerVariable.h"

namespace promenade {

namespace {

using engine::geo::JsonItem;
using FeatureType = GeoJSON::FeatureType;

// A new geometry needs an entry here and a case in GeoJSONLayer::DrawFeature, besides its enum
// value.
constexpr std::array<std::pair<std::string_view, FeatureType>, 6> kTypeWords = {{
    {"Point", FeatureType::POINT},
    {"LineString", FeatureType::LINESTRING},
    {"Polygon", FeatureType::POLYGON},
    {"MultiPoint", FeatureType::MULTIPOINT},
    {"MultiLineString", FeatureType::MULTILINESTRING},
    {"MultiPolygon", FeatureType::MULTIPOLYGON},
}};

}  // namespace

void GeoJSON::Start() {
  // Features draw on this component's map while it draws its layers.
  auto& drawing = world().State<FeatureDrawing>();
  // The drawing state belongs to the world, so the map found there is kept and put back after the
  // loop; otherwise later drawing would still go to this component's map.
  auto previous = std::exchange(drawing.map, _map);
  for (const auto& layer : _layers)
    if (layer) layer->DrawAllFeatures();
  drawing.map = previous;
  // Without layers the variable is not checked, so a map with none starts without an error.
  if (_layers.empty()) return;
  if (!_currentGeoJSONLayerVariable) {
    engine::LogError("GeoJSON : Current GeoJSON Layer Variable reference is required");
    return;
  }
  // This must come before ShowCurrentLayer, which reads the layer back from the variable.
  _currentGeoJSONLayerVariable->SetValue(_layers.front());
  ShowCurrentLayer();
}

bool GeoJSON::ReadCurrentLayer() {
  if (!_currentGeoJSONLayerVariable) {
    engine::LogError("GeoJSON : Current GeoJSON Layer Variable reference is required");
    return false;
  }
  _currentGeoJSONLayer = _currentGeoJSONLayerVariable->Value();
  return true;
}

void GeoJSON::ShowCurrentLayer() {
  if (!ReadCurrentLayer()) return;
  // When the variable holds no layer, no entry matches and all the layers are hidden.
  for (const auto& layer : _layers)
    if (layer) layer->SetVisibility(layer == _currentGeoJSONLayer);
}

void GeoJSON::ZoomToCurrentLayer() {
  if (!ReadCurrentLayer()) return;
  if (!_map) {
    engine::LogError("GeoJSON : Map reference is required");
    return;
  }
  if (!_currentGeoJSONLayer) {
    engine::LogError("GeoJSON : " + _currentGeoJSONLayerVariable->name() + " holds no layer to zoom to");
    return;
  }
  const std::vector<engine::Vector2> positions = _currentGeoJSONLayer->GetAllCoordinates();
  auto fit = _map->Fit(positions);
  if (!fit) {
    engine::LogWarning("GeoJSON : " + _currentGeoJSONLayer->name() + " has no positions to zoom to");
    return;
  }
  // One level is taken off the fit: a fit at zoom 14 is shown at 13.
  _map->SetCentreAndZoom(fit->centre, fit->zoom - 1);
}

GeoJSON::FeatureType GeoJSON::GetFeatureType(const JsonItem& feature) {
  // A missing word gives an empty optional, which equals no table entry and so ends in the same
  // error as an unknown word.
  const std::optional<std::string> word = feature.At("geometry/type").As<std::string>();
  for (const auto& [known, type] : kTypeWords)
    if (word == known) return type;
  engine::LogError("GeoJSON : Could not retrieve type from feature geometry");
  return FeatureType::NONE;
}

std::optional<std::string> GeoJSON::GetFeatureName(const JsonItem& feature) {
  return GetFeatureProperty<std::string>(feature, "name");
}

FeatureProperties GeoJSON::GetPropertiesDictionary(const JsonItem& properties) {
  FeatureProperties values;
  for (auto& [name, value] : properties.Members())
    if (value.IsPrimitive()) values.emplace(std::move(name), value.Value());
  return values;
}

}  // namespace promenade

using promenade::GeoJSON;
REFLECT_ENUM(promenade::GeoJSON::FeatureType, NONE, POINT, LINESTRING, POLYGON, MULTIPOINT, MULTILINESTRING,
             MULTIPOLYGON);
REFLECT_CLASS(GeoJSON, engine::Component)
    .field("_map", &GeoJSON::_map)
    .field("_currentGeoJSONLayerVariable", &GeoJSON::_currentGeoJSONLayerVariable)
    .field("_currentGeoJSONLayer", &GeoJSON::_currentGeoJSONLayer)
    .field("_layers", &GeoJSON::_layers)
    .method("ShowCurrentLayer", &GeoJSON::ShowCurrentLayer)
    .method("ZoomToCurrentLayer", &GeoJSON::ZoomToCurrentLayer);
