/*
 * Exercises the GeoJSON component: drawing its listed layers, switching the shown layer and
 * zooming to the current one. Each test builds layers from GeoJSON text, lists them in _layers and
 * only then steps the world, since that first step draws the features and makes the first listed
 * layer current. Afterwards the tests call ShowCurrentLayer or ZoomToCurrentLayer themselves and
 * read feature visibility, the map's view or the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/data/Event.h"
#include "src/map/Feature.h"
#include "src/map/GeoJSON.h"
#include "src/map/GeoJSONLayerVariable.h"
#include "tests/map/MapFixture.h"

namespace promenade {
namespace {

using engine::LogLevel;
using testing::Collection;
using testing::FeatureJson;

class GeoJSONTest : public testing::MapTest {
 protected:
  // The map and the variable are assigned before any Step, because the first one already uses
  // them. No layer is listed yet; each test does that for itself.
  GeoJSONTest() : variable(*DataObject::Create<GeoJSONLayerVariable>("current layer")) {
    geoJSON = &world.CreateGameObject("Layers").AddComponent<GeoJSON>();
    geoJSON->_map = &map;
    geoJSON->_currentGeoJSONLayerVariable = &variable;
  }
  // A layer with a point, a line and a polygon around the given longitude.
  GeoJSONLayer& ThreeKinds(const std::string& name, double longitude) {
    // std::to_string writes six decimals, so 4.8 gives 4.800000 and x2 gives 4.810000. The names
    // below carry their own quotes because FeatureJson pastes them in as raw JSON.
    const std::string x = std::to_string(longitude), x2 = std::to_string(longitude + 0.01);
    return Imported(Collection(FeatureJson("Point", "[" + x + ", 45.76]", "\"" + name + " point\"") + "," +
                               FeatureJson("LineString", "[[" + x + ", 45.75], [" + x2 + ", 45.75]]", "\"" + name + " line\"") + "," +
                               FeatureJson("Polygon", "[[[" + x + ", 45.7], [" + x2 + ", 45.7], [" + x2 + ", 45.71]]]", "\"" + name + " area\"")),
                    name);
  }
  static std::vector<bool> Visibility(const GeoJSONLayer& layer) {
    std::vector<bool> shown;
    for (const auto& feature : layer._features) shown.push_back(feature->IsVisible());
    return shown;
  }

  GeoJSONLayerVariable& variable;
  GeoJSON* geoJSON = nullptr;
};

TEST_F(GeoJSONTest, DrawsEveryLayerAtStartAndShowsOneLayerAtATime) {
  GeoJSONLayer& first = ThreeKinds("first", 4.8);
  GeoJSONLayer& second = ThreeKinds("second", 4.9);
  GeoJSONLayer& third = ThreeKinds("third", 5.0);
  geoJSON->_layers = {&first, &second, &third};
  Event& changed = *DataObject::Create<Event>("layer changed");
  variable.SetOnValueChanged(&changed);
  // With debug on, raising the event writes the Info line checked below, which shows that the
  // first step set the variable through its change event.
  changed.debug = true;

  Step();
  // Hidden layers are drawn too: three layers with one point each make 3 markers, and their lines
  // and polygons make 3 + 3 = 6 drawing elements.
  EXPECT_EQ(markers.markers().size(), 3u);
  EXPECT_EQ(map.drawingElements().size(), 6u);
  EXPECT_EQ(variable.Value(), &first);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Event layer changed raised"));
  EXPECT_EQ(Visibility(first), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(Visibility(second), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Visibility(third), (std::vector<bool>{false, false, false}));

  variable.SetValue(&second);
  geoJSON->ShowCurrentLayer();
  EXPECT_EQ(geoJSON->_currentGeoJSONLayer, &second);
  EXPECT_EQ(Visibility(first), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Visibility(second), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(Visibility(third), (std::vector<bool>{false, false, false}));

  GeoJSONLayer& unlisted = ThreeKinds("unlisted", 6.0);
  variable.SetValue(&unlisted);
  geoJSON->ShowCurrentLayer();
  EXPECT_EQ(Visibility(second), (std::vector<bool>{false, false, false})) << "a layer not listed hides every listed one";
  EXPECT_EQ(map.drawingElements().size(), 6u) << "switching layers draws nothing new";
}

TEST_F(GeoJSONTest, ZoomsOneLevelWiderThanTheTightestFit) {
  GeoJSONLayer& layer = Imported(Collection(FeatureJson("Point", "[4.80, 45.76]", R"("west")") + "," +
                                            FeatureJson("Point", "[4.84, 45.761]", R"("east")")));
  geoJSON->_layers = {&layer};
  Step();
  // Moves the view far from the expected result, so the checks below can pass only if
  // ZoomToCurrentLayer moved it.
  map.SetCentreAndZoom({0, 0}, 3);

  const std::vector<engine::Vector2> positions = layer.GetAllCoordinates();
  const engine::geo::MapFit fit = *map.Fit(positions);
  // With 256-pixel tiles, 0.04 degrees span about 932 pixels at zoom 15 and about 1864 at zoom 16,
  // which is too wide. The component then steps back one level, to 14.
  ASSERT_EQ(fit.zoom, 15) << "0.04 degrees of longitude fit 1280 pixels at zoom 15";
  geoJSON->ZoomToCurrentLayer();
  EXPECT_EQ(map.zoom(), 14);
  EXPECT_NEAR(map.centre().longitude, fit.centre.longitude, 1e-9);
  EXPECT_NEAR(map.centre().latitude, fit.centre.latitude, 1e-9);
}

TEST_F(GeoJSONTest, MissingConfigurationIsReported) {
  // A collection without features imports to a layer without coordinates, which leaves nothing to
  // fit.
  GeoJSONLayer& empty = Imported(Collection(""), "empty");
  geoJSON->_layers = {&empty};
  Step();
  map.SetCentreAndZoom({1, 2}, 5);
  geoJSON->ZoomToCurrentLayer();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "GeoJSON : empty has no positions to zoom to"));
  EXPECT_EQ(map.zoom(), 5) << "the map stays where it was";

  geoJSON->_currentGeoJSONLayerVariable = nullptr;
  geoJSON->ShowCurrentLayer();
  geoJSON->ZoomToCurrentLayer();
  // The vector holds the same message twice, one for each of the two calls above.
  EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>(2, "GeoJSON : Current GeoJSON Layer Variable reference is required"));
}

}  // namespace
}  // namespace promenade
