/*
 * Checks how point, line and polygon features are initialised, drawn, restyled, hidden and
 * clicked, and how their properties are read back through a marker or a variable. Features are
 * built in memory with Made, so no GeoJSON is parsed; Draw then puts a marker or drawing element
 * on the fixture's map, and later changes of size or colour go through Update before they are
 * checked. Log lines are compared word for word, so rewording a message breaks these tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/geo/GeoPosition.h"
#include "src/map/FeatureVariable.h"
#include "src/map/LineString.h"
#include "src/map/MapMarker.h"
#include "src/map/Point.h"
#include "src/map/Polygon.h"
#include "tests/map/MapFixture.h"

namespace promenade {
namespace {

using engine::LogLevel;
using engine::Vector2;
using engine::geo::GeoPosition;
using engine::geo::JsonValue;

// Centre and zoom are set before each test body, so ScreenOf and Tap work against a known view.
class FeatureTest : public testing::MapTest {
 protected:
  FeatureTest() {
    map.SetCentreAndZoom({4.85, 45.76}, 15);
    map.hitTolerance = 2;  // taps land on a 1-pixel line
  }

  // Every call creates a new object with the same asset name "feature", which is separate from the
  // "name" property. The default name "Place" is what the expected log lines below contain.
  template <class T>
  T& Made(std::vector<double> points, FeatureProperties properties = {{"name", std::string("Place")}}) {
    T& feature = *DataObject::Create<T>("feature");
    feature.Init(std::move(points), std::move(properties));
    return feature;
  }
  // The pixel depends on the view at the time of the call, so it has to be computed again if a
  // test moves the map.
  Vector2 ScreenOf(double longitude, double latitude) const { return map.ScreenPoint({longitude, latitude}); }
};

// Flat longitude, latitude pairs for four corners, without repeating the first one. The map centre
// (4.85, 45.76) lies inside, which is where the click test taps.
const std::vector<double> kSquare = {4.845, 45.757, 4.855, 45.757, 4.855, 45.763, 4.845, 45.763};

// A numeric name such as 12 is not converted to text; it counts as no name at all.
TEST_F(FeatureTest, InitTakesTheNameOnlyWhenItIsText) {
  EXPECT_EQ(Made<Point>({1, 2}).Name(), "Place");
  EXPECT_EQ(Made<Point>({1, 2}, {{"name", std::int64_t{12}}}).Name(), std::nullopt);
  EXPECT_EQ(Made<Point>({1, 2}, {}).Name(), std::nullopt) << "no name entry gives none too";

  Point& point = Made<Point>({1, 2});
  point.size = 4;
  point.Init({3, 4}, {{"name", std::string("Again")}});
  EXPECT_EQ(point.size, 1) << "Init resets the size";
  EXPECT_EQ(point.Coordinates(), (std::vector<double>{3, 4}));
}

TEST_F(FeatureTest, APointIsAMarkerFromTheDefaultTemplateScaledBySize) {
  int madeByDefault = 0;
  markers.SetDefaultTemplate([&](engine::Transform& parent) -> engine::GameObject& {
    ++madeByDefault;
    return world.CreateGameObject("Pin", &parent);
  });
  Point& point = Made<Point>({4.851, 45.761});
  EXPECT_FALSE(point.IsVisible()) << "not drawn yet";
  point.Draw();

  ASSERT_NE(point.marker(), nullptr);
  EXPECT_EQ(madeByDefault, 1);
  // Coordinates are doubles but the marker's position holds floats, hence the f suffix on the
  // expected values.
  EXPECT_EQ(point.marker()->position(), Vector2(4.851f, 45.761f));
  EXPECT_EQ(point.marker()->scale(), 1);
  EXPECT_EQ(point.marker()->instance()->name(), "Place") << "the marker's object is named after the feature";
  EXPECT_TRUE(point.IsVisible());

  point.size = 2.5f;
  point.Update();
  EXPECT_EQ(point.marker()->scale(), 2.5f);
  point.SetIsVisible(false);
  EXPECT_FALSE(point.marker()->instance()->activeSelf());
}

TEST_F(FeatureTest, APointWithItsOwnTemplateLinksTheTemplatesMapMarker) {
  // The holder is created inactive, so the template beneath it is not live in the scene but can
  // still be copied.
  engine::GameObject& holder = world.CreateGameObject("Templates", nullptr, false);
  engine::GameObject& pin = world.CreateGameObject("Pin", &holder.transform());
  auto& label = world.CreateGameObject("Label", &pin.transform()).AddComponent<MapMarker>();

  Point& point = Made<Point>({4.851, 45.761}, {{"name", std::string("Gare")}, {"platforms", std::int64_t{12}}});
  point._overridePrefab = &pin;
  point.Draw();

  engine::GameObject* made = point.marker()->instance();
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made, &pin);
  // The search has to go through the children, because the MapMarker sits on Label and not on the
  // root Pin.
  auto* linked = made->GetComponentInChildren<MapMarker>();
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->pointFeature, &point);
  EXPECT_EQ(label.pointFeature, nullptr) << "the template itself is left alone";
  std::string labelText;
  // This listener is added after Draw and must still run, so the copy may not wake inside Draw.
  // Waking it there would leave labelText empty.
  linked->onAwake.AddListener([&] { labelText = linked->GetStringPropertyValue("platforms"); });
  Step();
  EXPECT_EQ(labelText, "12") << "onAwake runs before the first frame, with the feature linked";
}

TEST_F(FeatureTest, LinesAndPolygonsTakeTheirWidthAndColourFromTheFeature) {
  LineString& line = Made<LineString>({4.84, 45.75, 4.86, 45.77});
  Polygon& polygon = Made<Polygon>(kSquare);
  line.Draw();
  polygon.Draw();
  ASSERT_NE(line.line(), nullptr);
  ASSERT_NE(polygon.polygon(), nullptr);
  EXPECT_EQ(map.drawingElements().size(), 2u);
  EXPECT_EQ(line.line()->points(), line.Coordinates());
  EXPECT_EQ(line.line()->width(), 1);
  EXPECT_EQ(line.line()->color(), engine::Color::white());
  EXPECT_EQ(polygon.polygon()->borderWidth(), 1);
  EXPECT_EQ(polygon.polygon()->borderColor(), engine::Color::white());
  EXPECT_EQ(polygon.polygon()->backgroundColor(), engine::Color::clear()) << "no fill by default";

  line.size = 3;
  polygon.size = 3;
  // The feature's colour goes to the polygon's border; its fill is a separate value that starts
  // out clear.
  polygon.color = engine::Color{1, 0, 0, 1};
  line.Update();
  polygon.Update();
  EXPECT_EQ(line.line()->width(), 3);
  EXPECT_EQ(polygon.polygon()->borderWidth(), 3);
  EXPECT_EQ(polygon.polygon()->borderColor(), (engine::Color{1, 0, 0, 1}));
}

TEST_F(FeatureTest, ClicksRunTheResponseOnlyWhileVisible) {
  Polygon& polygon = Made<Polygon>(kSquare);
  LineString& line = Made<LineString>({4.835, 45.752, 4.845, 45.752});
  Point& point = Made<Point>({4.83, 45.765});
  int polygonClicks = 0, lineClicks = 0, pointClicks = 0;
  polygon.onClick.AddListener([&] { ++polygonClicks; });
  line.onClick.AddListener([&] { ++lineClicks; });
  point.onClick.AddListener([&] { ++pointClicks; });
  polygon.Draw();
  line.Draw();
  point.Draw();

  // The taps hit the square's centre, the middle of the line and the point itself. The shapes lie
  // apart, the line at latitude 45.752 being south of the square's edge at 45.757, so each tap
  // counts for one feature.
  Tap(ScreenOf(4.85, 45.76));
  Tap(ScreenOf(4.84, 45.752));
  Tap(ScreenOf(4.83, 45.765));
  EXPECT_EQ(std::vector<int>({polygonClicks, lineClicks, pointClicks}), std::vector<int>({1, 1, 1}));

  polygon.SetIsVisible(false);
  line.SetIsVisible(false);
  point.SetIsVisible(false);
  EXPECT_FALSE(polygon.IsVisible());
  Tap(ScreenOf(4.85, 45.76));
  Tap(ScreenOf(4.84, 45.752));
  Tap(ScreenOf(4.83, 45.765));
  // Calling OnClick directly skips the hit test, so the feature itself must refuse clicks while
  // hidden.
  polygon.OnClick(*polygon.polygon());
  EXPECT_EQ(std::vector<int>({polygonClicks, lineClicks, pointClicks}), std::vector<int>({1, 1, 1}));

  // Shown again before the deletion, so that being hidden cannot be why the last tap counts
  // nothing.
  polygon.SetIsVisible(true);
  DataObject::Delete(polygon);
  Tap(ScreenOf(4.85, 45.76));
  EXPECT_EQ(polygonClicks, 1) << "the element outlives its deleted feature and clicks reach nothing";
}

TEST_F(FeatureTest, PositionsThatCannotBeDrawnAreReported) {
  Point& point = Made<Point>({4.85});
  // Three numbers make one whole position and a leftover; the feature is refused as a whole, not
  // drawn in part.
  LineString& line = Made<LineString>({4.84, 45.75, 4.86});
  point.Draw();
  line.Draw();
  EXPECT_EQ(point.marker(), nullptr);
  EXPECT_EQ(line.line(), nullptr);
  EXPECT_EQ(log.Lines(LogLevel::Error),
            (std::vector<std::string>{"Point : Place has 1 coordinates, not whole positions (longitude, latitude); not drawn",
                                      "LineString : Place has 3 coordinates, not whole positions (longitude, latitude); not drawn"}));

  // The square's coordinates are valid, so the missing map is the only reason left to fail. This
  // has to stay last, as the fixture's map is gone afterwards.
  world.DestroyImmediate(mapObject);
  Made<Polygon>(kSquare).Draw();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Polygon : Place has no map to be drawn on"));
}

TEST_F(FeatureTest, MapMarkerReadsPropertiesAsNumbersOrText) {
  Point& point = Made<Point>({1, 2}, {{"name", std::string("Place de la Bourse")},
                                      {"count", std::int64_t{42}},
                                      {"half", 2.5},
                                      {"more", 3.5},
                                      {"height", 4.85},
                                      {"written", std::string(" 17 ")},
                                      {"open", true},
                                      {"huge", std::int64_t{1} << 40},
                                      {"nothing", JsonValue()}});
  MapMarker& marker = world.CreateGameObject("Pin").AddComponent<MapMarker>();
  marker.pointFeature = &point;

  // asInteger is what GetStringPropertyValue must return, asText what GetIntPropertyValue must
  // return, with nullopt for a null property.
  struct Case {
    std::string key;
    std::string asInteger;
    std::optional<std::string> asText;
  };
  // Doubles round to the nearest integer with ties to even: 2.5 gives 2, 3.5 gives 4 and 4.85
  // gives 5. Blanks around " 17 " are ignored for the integer but kept in the text.
  const Case cases[] = {
      {"count", "42", "42"},
      {"half", "2", "2.5"},  // halves go to the even neighbour
      {"more", "4", "3.5"},
      {"height", "5", "4.85"},
      {"written", "17", " 17 "},
      {"open", "1", "true"},
      {"nothing", "0", std::nullopt},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(marker.GetStringPropertyValue(test.key), test.asInteger) << test.key;
    EXPECT_EQ(marker.GetIntPropertyValue(test.key), test.asText) << test.key;
  }
  EXPECT_EQ(log.Lines(LogLevel::Exception).size(), 1u) << "only null has no integer";

  struct Failure {
    std::string key;
    std::string report;
  };
  // "huge" is 2 to the power 40, or 1099511627776, far above the Int32 limit of 2147483647.
  const Failure failures[] = {
      {"name", "MapMarker.GetPropertyValue(\"name\"): Input string 'Place de la Bourse' was not in a correct format."},
      {"huge", "MapMarker.GetPropertyValue(\"huge\"): Value was either too large or too small for an Int32."},
      {"missing", "MapMarker.GetPropertyValue(\"missing\"): The given key 'missing' was not present in the dictionary."},
  };
  for (const Failure& failure : failures) {
    // A fresh capture for each pass, so the comparison sees the lines of this key alone.
    engine::LogCapture captured;
    EXPECT_EQ(marker.GetStringPropertyValue(failure.key), "0");
    EXPECT_EQ(captured.Lines(LogLevel::Exception), std::vector<std::string>{failure.report});
  }
  engine::LogCapture captured;
  EXPECT_EQ(marker.GetIntPropertyValue("missing"), std::nullopt);
  // "count" was read without trouble above, so the failure can only come from the missing link.
  marker.pointFeature = nullptr;
  EXPECT_EQ(marker.GetIntPropertyValue("count"), std::nullopt);
  EXPECT_EQ(captured.Lines(LogLevel::Exception),
            (std::vector<std::string>{
                "MapMarker.GetPropertyValue(\"missing\"): The given key 'missing' was not present in the dictionary.",
                "MapMarker.GetPropertyValue(\"count\"): MapMarker : no point feature is linked to Pin"}));
}

TEST_F(FeatureTest, FeatureVariableGivesTheHeldFeaturesName) {
  FeatureVariable& variable = *DataObject::Create<FeatureVariable>("current feature");
  EXPECT_EQ(variable.FeatureName(), std::nullopt);
  EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{"FeatureVariable : current feature holds no feature"});

  variable.SetValue(&Made<Polygon>(kSquare));
  EXPECT_EQ(variable.FeatureName(), "Place");
  variable.SetValue(&Made<Point>({1, 2}, {{"name", 3.5}}));
  EXPECT_EQ(variable.FeatureName(), std::nullopt) << "a feature without a text name has none";
  // Still the one error from the empty variable: holding a feature without a text name is not
  // reported.
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace promenade
