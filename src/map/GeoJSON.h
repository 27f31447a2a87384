#pragma once
// Draws the features of all its GeoJSON layers on the map when it starts,
// shows one layer at a time (the one the current-layer variable holds), and
// can move and zoom the map so that layer fills the view. Also the reading
// of GeoJSON features that the layers' import shares.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/geo/JsonItem.h"
#include "engine/scene/Component.h"
#include "src/map/FeatureProperties.h"

namespace engine::geo {
class Map;
}

namespace promenade {

class GeoJSONLayer;
class GeoJSONLayerVariable;

class GeoJSON : public engine::Component {
 public:
  // The geometry type words, compared exactly.
  enum class FeatureType : std::int32_t {
    NONE = 0,
    POINT = 1,
    LINESTRING = 2,
    POLYGON = 3,
    MULTIPOINT = 4,
    MULTILINESTRING = 5,
    MULTIPOLYGON = 6,
  };

  // Makes the variable's layer the only visible one.
  void ShowCurrentLayer();
  // Centres the map on the variable's layer, one zoom level wider than the
  // tightest fit.
  void ZoomToCurrentLayer();

  // By the word at "geometry/type"; NONE, with an error, for any other.
  static FeatureType GetFeatureType(const engine::geo::JsonItem& feature);
  static std::optional<std::string> GetFeatureName(const engine::geo::JsonItem& feature);
  // The value at "properties/<property>" converted by the JSON reader; none,
  // with an error, when there is none or it does not convert.
  template <engine::geo::JsonConvertible T>
  static std::optional<T> GetFeatureProperty(const engine::geo::JsonItem& feature, std::string_view property);
  // The primitive members of a properties object; objects and arrays are left out.
  static FeatureProperties GetPropertiesDictionary(const engine::geo::JsonItem& properties);

  // Set in the scene: the map drawn on, the current-layer variable and every
  // layer of the map (the first is shown at start). _currentGeoJSONLayer is
  // the layer last read from the variable.
  engine::Ref<engine::geo::Map> _map;
  engine::Ref<GeoJSONLayerVariable> _currentGeoJSONLayerVariable;
  engine::Ref<GeoJSONLayer> _currentGeoJSONLayer;
  std::vector<engine::Ref<GeoJSONLayer>> _layers;

 protected:
  void Start() override;

 private:
  // Reads the variable into _currentGeoJSONLayer; false (with an error)
  // without a variable.
  bool ReadCurrentLayer();
};

template <engine::geo::JsonConvertible T>
std::optional<T> GeoJSON::GetFeatureProperty(const engine::geo::JsonItem& feature, std::string_view property) {
  std::optional<T> value = feature.At("properties/" + std::string(property)).As<T>();
  if (!value) engine::LogError("GeoJSON : Could not retrieve property " + std::string(property));
  return value;
}

}  // namespace promenade
