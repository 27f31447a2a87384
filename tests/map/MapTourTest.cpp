// The map fixture tour: a layer that imports its GeoJSON file when the tour
// opens, one with stored features, and a map scene with the layers and a
// proximity notification, all read from tour files.
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/geo/LocationService.h"
#include "engine/geo/Map.h"
#include "engine/geo/MarkerManager.h"
#include "engine/geo/ScriptedLocationSource.h"
#include "src/data/ContentVariable.h"
#include "src/map/FeatureVariable.h"
#include "src/map/GeoJSON.h"
#include "src/map/GeoJSONLayer.h"
#include "src/map/GeoJSONLayerVariable.h"
#include "src/map/LineString.h"
#include "src/map/Point.h"
#include "tests/support/FixtureTourTest.h"

namespace promenade {
namespace {

using engine::geo::JsonValue;

// These tests build no objects of their own; the expected names, counts and coordinates are those
// of the map-tour fixture and have to change along with it.
class MapTourTest : public testing::FixtureTourTest {
 protected:
  void SetUp() override { OpenFixture("map-tour"); }
};

TEST_F(MapTourTest, ALayerWithoutStoredFeaturesImportsItsFileWhenTheTourOpens) {
  auto& monuments = Asset<GeoJSONLayer>("monuments");
  ASSERT_EQ(monuments._features.size(), 3u);
  EXPECT_EQ(monuments._features[0]->Name(), "Basilique de Fourvière");
  EXPECT_EQ(monuments._features[2]->Type(), GeoJSON::FeatureType::POLYGON);
  // The features made by the import have no entry in the store, unlike the stored one that is
  // looked up below as paths#0.
  EXPECT_FALSE(store.IsStored(*monuments._features[0])) << "imported features belong to their layer";

  auto& paths = Asset<GeoJSONLayer>("paths");
  auto& quai = Asset<LineString>("paths#0");
  ASSERT_EQ(paths._features.size(), 1u) << "stored features are not imported again";
  // Compares addresses: the layer refers to the stored object itself and not to a copy of it.
  EXPECT_EQ(paths._features[0], &quai);
  EXPECT_EQ(quai.size, 3);
  EXPECT_EQ(quai.color, (engine::Color{0, 0, 1, 1}));
  // The coordinates are one flat list of longitude and latitude in turn, so four numbers are two
  // positions.
  EXPECT_EQ(quai.Coordinates(), (std::vector<double>{4.8270, 45.7590, 4.8280, 45.7640}));
  // Number types survive loading: 600 stays a 64-bit integer while 0.5 is a double.
  EXPECT_EQ(quai.Properties(), (FeatureProperties{{"name", JsonValue(std::string("Quai Romain Rolland"))},
                                                  {"length", JsonValue(std::int64_t{600})},
                                                  {"slope", JsonValue(0.5)}}));
}

TEST_F(MapTourTest, TheMapSceneDrawsTheLayersAndAnnouncesTheSpotsInRange) {
  ASSERT_EQ(store.LoadScene("scenes/map.json").problemCount, 0u);
  auto* location = world.FindObjectOfType<engine::geo::LocationService>();
  ASSERT_NE(location, nullptr);
  // The scene brings its own location settings. They are replaced before the first Step, and the
  // cast to ScriptedLocationSource further down depends on it.
  location->SetSettings({.source = engine::geo::LocationSettings::Source::Scripted});
  Step();

  auto* map = world.FindObjectOfType<engine::geo::Map>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->zoom(), 16);
  // Both layers are drawn although only one is shown. Their four features split into two markers
  // and two drawing elements, the latter being the polygon of monuments and the line of paths.
  EXPECT_EQ(map->GetComponent<engine::geo::MarkerManager>()->markers().size(), 2u);
  EXPECT_EQ(map->drawingElements().size(), 2u);
  auto& monuments = Asset<GeoJSONLayer>("monuments");
  auto& quai = Asset<LineString>("paths#0");
  EXPECT_EQ(Asset<GeoJSONLayerVariable>("current-layer").Value(), &monuments);
  EXPECT_TRUE(monuments._features[0]->IsVisible());
  EXPECT_FALSE(quai.IsVisible());
  EXPECT_EQ(quai.line()->width(), 3);

  Asset<GeoJSONLayerVariable>("current-layer").SetValue(&Asset<GeoJSONLayer>("paths"));
  // The line has to be shown before it is tapped, so the layer switch comes first.
  world.FindObjectOfType<GeoJSON>()->ShowCurrentLayer();
  // The tap falls midway between the line's ends: 4.8275 lies between 4.8270 and 4.8280, and
  // 45.7615 between 45.7590 and 45.7640.
  map->OnPointerDown(map->ScreenPoint({4.8275, 45.7615}));
  map->OnPointerUp(map->ScreenPoint({4.8275, 45.7615}));
  EXPECT_EQ(Asset<FeatureVariable>("current-feature").FeatureName(), "Quai Romain Rolland")
      << "the stored click response ran";

  // Push only hands the position to the source; the Step after it is what brings the notification
  // to set the variable.
  dynamic_cast<engine::geo::ScriptedLocationSource&>(*location->source()).Push({4.8226, 45.7623});
  Step();
  EXPECT_EQ(Asset<ContentVariable>("closest-poi").Value(), &Asset<Content>("poi-fourviere"));
}

}  // namespace
}  // namespace promenade
