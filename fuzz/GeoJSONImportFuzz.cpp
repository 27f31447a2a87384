// libFuzzer target for the GeoJSON import of map layers: the input is read as
// a layer's GeoJSON file and imported twice (the second time only finds
// duplicates); the features are drawn on a map, shown, zoomed to, tapped and
// their properties read through a map marker, then cleared. Any input must
// end in logged errors, never in a crash, a hang or undefined behaviour.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/assets/TextAsset.h"
#include "engine/geo/Map.h"
#include "engine/geo/MarkerManager.h"
#include "engine/scene/World.h"
#include "fuzz/ScratchFolder.h"
#include "src/map/Feature.h"
#include "src/map/GeoJSON.h"
#include "src/map/GeoJSONLayer.h"
#include "src/map/GeoJSONLayerVariable.h"
#include "src/map/MapMarker.h"
#include "src/map/Point.h"

namespace {

namespace fs = std::filesystem;

const fs::path& File() {
  static const fs::path file = promenade::fuzz::ScratchFolder() / "layer.geojson";
  return file;
}

void ReadEveryProperty(engine::World& world, promenade::GeoJSONLayer& layer) {
  auto& marker = world.CreateGameObject("Marker").AddComponent<promenade::MapMarker>();
  for (const auto& feature : layer._features) {
    auto* point = dynamic_cast<promenade::Point*>(feature.get());
    if (!point) continue;
    marker.pointFeature = point;
    for (const auto& [key, value] : point->Properties()) {
      marker.GetStringPropertyValue(key);
      marker.GetIntPropertyValue(key);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(File(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  engine::World world;
  auto& text = world.Own(std::make_unique<engine::TextAsset>());
  text.SetSource("layer.geojson", File());
  auto& layer = *promenade::DataObject::Create<promenade::GeoJSONLayer>("layer");
  layer._jsonFile = &text;
  layer.ImportFeatures();
  layer.ImportFeatures();

  engine::GameObject& mapObject = world.CreateGameObject("Map");
  auto& map = mapObject.AddComponent<engine::geo::Map>();
  mapObject.AddComponent<engine::geo::MarkerManager>();
  auto& geoJSON = world.CreateGameObject("Layers").AddComponent<promenade::GeoJSON>();
  geoJSON._map = &map;
  geoJSON._currentGeoJSONLayerVariable = promenade::DataObject::Create<promenade::GeoJSONLayerVariable>("current");
  geoJSON._layers = {&layer};
  world.Step(1.0f / 60.0f);
  geoJSON.ZoomToCurrentLayer();
  map.OnPointerDown({640, 360});
  map.OnPointerUp({640, 360});
  world.Step(1.0f / 60.0f);
  ReadEveryProperty(world, layer);
  layer.ClearFeatures();
  return 0;
}
