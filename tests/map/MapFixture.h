/*
 * Gives map tests a ready map and shortcuts from short JSON strings to feature layers. FeatureJson
 * and Collection build the text, GeoJSONFile writes it to disk and wraps it in a TextAsset owned
 * by the world, and Layer attaches that to a GeoJSONLayer, which Imported also imports. Device
 * positions come from a scripted source that ReportLocation feeds.
 */
#pragma once
// A World with a map object (map, marker manager, scripted location service)
// and GeoJSON layers made from texts written to files.
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/TextAsset.h"
#include "engine/geo/LocationService.h"
#include "engine/geo/Map.h"
#include "engine/geo/MarkerManager.h"
#include "engine/geo/ScriptedLocationSource.h"
#include "src/map/GeoJSONLayer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldTest.h"

namespace promenade::testing {

class MapTest : public WorldTest {
 protected:
  // Members initialise in declaration order, so mapObject must stay declared before the three
  // component references that are made from it.
  MapTest()
      : mapObject(world.CreateGameObject("Map")),
        map(mapObject.AddComponent<engine::geo::Map>()),
        markers(mapObject.AddComponent<engine::geo::MarkerManager>()),
        location(mapObject.AddComponent<engine::geo::LocationService>()) {
    location.SetSettings({.source = engine::geo::LocationSettings::Source::Scripted});
  }

  // A GeoJSON file of the given text, as a tour's text asset at `path`.
  engine::TextAsset& GeoJSONFile(const std::string& text, const std::string& path = "layers/city.geojson") {
    // The counter gives each file of a test its own name, even when the assets share the default
    // path.
    const auto file = files / ("file-" + std::to_string(++_fileCount) + ".geojson");
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the asset is pointed at it.
    std::ofstream(file, std::ios::binary) << text;
    auto& asset = world.Own(std::make_unique<engine::TextAsset>());
    asset.SetSource(path, file);
    return asset;
  }
  GeoJSONLayer& Layer(const std::string& text, const std::string& name = "city") {
    GeoJSONLayer& layer = *DataObject::Create<GeoJSONLayer>(name);
    layer._jsonFile = &GeoJSONFile(text);
    return layer;
  }
  GeoJSONLayer& Imported(const std::string& text, const std::string& name = "city") {
    GeoJSONLayer& layer = Layer(text, name);
    layer.ImportFeatures();
    return layer;
  }
  void ReportLocation(float longitude, float latitude) {
    // The cast throws std::bad_cast if a test has switched the service to another kind of source.
    // The Step that follows lets the components handle the pushed position.
    dynamic_cast<engine::geo::ScriptedLocationSource&>(*location.source()).Push({longitude, latitude});
    Step();
  }
  void Tap(const engine::Vector2& screen) {
    map.OnPointerDown(screen);
    map.OnPointerUp(screen);
  }

  TempDir files;
  engine::GameObject& mapObject;
  engine::geo::Map& map;
  engine::geo::MarkerManager& markers;
  engine::geo::LocationService& location;

 private:
  int _fileCount = 0;
};

// A feature of a FeatureCollection.
inline std::string FeatureJson(const std::string& type, const std::string& coordinates, const std::string& name) {
  // The name and the coordinates are inserted as raw JSON, so a text name must bring its own
  // quotes.
  return R"({"type": "Feature", "properties": {"name": )" + name + R"(}, "geometry": {"type": ")" + type +
         R"(", "coordinates": )" + coordinates + "}}";
}
inline std::string Collection(const std::string& features) {
  return R"({"type": "FeatureCollection", "features": [)" + features + "]}";
}

}  // namespace promenade::testing
