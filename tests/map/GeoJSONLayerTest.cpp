/*
 * Checks the import of GeoJSON text into a layer: which geometries become which features, what is
 * kept of their properties, and how duplicates and unusable input are treated. Collection and
 * FeatureJson build the text, Imported gives back a layer filled from it, and the tests then look
 * at _features and the captured log. One unusable feature costs only itself, while an unreadable
 * file leaves the layer empty. Error lines are compared in full, including the path
 * layers/city.geojson, so they must change together with the messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/map/Feature.h"
#include "src/map/GeoJSONLayer.h"
#include "src/map/LineString.h"
#include "src/map/Point.h"
#include "src/map/Polygon.h"
#include "tests/map/MapFixture.h"

namespace promenade {
namespace {

using engine::LogLevel;
using engine::geo::JsonValue;
using testing::Collection;
using testing::FeatureJson;
using FeatureType = GeoJSON::FeatureType;

class GeoJSONLayerTest : public testing::MapTest {
 protected:
  std::vector<std::string> Names(const GeoJSONLayer& layer) const {
    std::vector<std::string> names;
    for (const auto& feature : layer._features) names.push_back(feature->Name().value_or("<none>"));
    return names;
  }
};

// A ring of five positions, the last repeating the first to close it. The brackets around the list
// of rings are added where the polygon is built.
const std::string kOutline = "[[4.80, 45.70], [4.90, 45.70], [4.90, 45.80], [4.80, 45.80], [4.80, 45.70]]";
const std::string kHole = "[[4.84, 45.74], [4.86, 45.74], [4.86, 45.76], [4.84, 45.74]]";

TEST_F(GeoJSONLayerTest, ImportsPointsLinesAndPolygonsInFileOrder) {
  GeoJSONLayer& layer = Imported(Collection(FeatureJson("Point", "[4.85, 45.76, 170]", R"("Fourvière")") + "," +
                                            FeatureJson("LineString", "[[4.83, 45.75], [4.84, 45.76]]", R"("Quai")") +
                                            "," + FeatureJson("Polygon", "[" + kOutline + "," + kHole + "]", R"("Parc")")));

  ASSERT_EQ(layer._features.size(), 3u);
  EXPECT_EQ(Names(layer), (std::vector<std::string>{"Fourvière", "Quai", "Parc"}));
  // A pointer cast gives null for the wrong class, so the assertion below stops the test before
  // anything is dereferenced.
  auto* point = dynamic_cast<Point*>(layer._features[0].get());
  auto* line = dynamic_cast<LineString*>(layer._features[1].get());
  auto* polygon = dynamic_cast<Polygon*>(layer._features[2].get());
  ASSERT_TRUE(point && line && polygon);
  EXPECT_EQ(point->Type(), FeatureType::POINT);
  EXPECT_EQ(line->Type(), FeatureType::LINESTRING);
  EXPECT_EQ(polygon->Type(), FeatureType::POLYGON);
  EXPECT_EQ(point->Coordinates(), (std::vector<double>{4.85, 45.76})) << "the altitude is dropped";
  EXPECT_EQ(line->Coordinates(), (std::vector<double>{4.83, 45.75, 4.84, 45.76}));
  // Coordinates are flat pairs: the outline's 5 positions fill indices 0 to 9, closing position
  // included, so index 10 is the hole's first longitude.
  ASSERT_EQ(polygon->Coordinates().size(), 18u) << "5 outline positions and 4 of the hole, joined";
  EXPECT_EQ(polygon->Coordinates()[10], 4.84) << "the hole follows the outline";
  EXPECT_EQ(point->name(), "Fourvière") << "the asset is named after the feature";
  EXPECT_EQ(point->size, 1);
  EXPECT_EQ(point->color, engine::Color::white());
  // A usable file logs nothing at any level, not even information.
  EXPECT_TRUE(log.entries().empty());

  // One entry per position, not per number, in feature order: the point takes index 0, so index 1
  // is the start of the line.
  EXPECT_EQ(layer.GetAllCoordinates().size(), 1u + 2u + 9u);
  EXPECT_EQ(layer.GetAllCoordinates()[1], engine::Vector2(4.83f, 45.75f));
}

TEST_F(GeoJSONLayerTest, KeepsPrimitivePropertiesWithTheReadersTypes) {
  GeoJSONLayer& layer = Imported(Collection(R"({"type": "Feature",
      "properties": {"name": "Pont", "year": 1578, "height": 12.5, "listed": true, "architect": null,
                     "address": {"street": "Quai"}, "tags": ["old"]},
      "geometry": {"type": "Point", "coordinates": [4.85, 45.76]}})"));

  ASSERT_EQ(layer._features.size(), 1u);
  // The whole map is compared, so an extra or a missing key fails too. The held type counts as
  // well: 1578 must stay an integer, and a null property is kept with an empty value instead of
  // being dropped.
  EXPECT_EQ(layer._features[0]->Properties(), (FeatureProperties{{"name", JsonValue(std::string("Pont"))},
                                                                  {"year", JsonValue(std::int64_t{1578})},
                                                                  {"height", JsonValue(12.5)},
                                                                  {"listed", JsonValue(true)},
                                                                  {"architect", JsonValue()}}))
      << "the nested object and the array are dropped";
}

TEST_F(GeoJSONLayerTest, MultiPartAndUnknownGeometriesAreSkippedWithTheirErrors) {
  struct Case {
    std::string type;
    std::vector<std::string> errors;
  };
  // Type names are case-sensitive, so "point" is as unknown as GeometryCollection. The empty
  // coordinates draw no complaint of their own in these cases, since the type already rules the
  // feature out.
  const Case cases[] = {
      {"MultiPolygon", {"Multi parts features not supported for now"}},
      {"MultiPoint", {"Multi parts features not supported for now"}},
      {"MultiLineString", {"Multi parts features not supported for now"}},
      // Once in the duplicate check, once when drawing.
      {"GeometryCollection",
       {"GeoJSON : Could not retrieve type from feature geometry", "GeoJSON : Could not retrieve type from feature geometry"}},
      {"point", {"GeoJSON : Could not retrieve type from feature geometry", "GeoJSON : Could not retrieve type from feature geometry"}},
  };
  for (const Case& test : cases) {
    // The capture has to exist before the import runs, or it would miss the lines logged there.
    engine::LogCapture captured;
    GeoJSONLayer& layer = Imported(Collection(FeatureJson(test.type, "[]", R"("A")") + "," +
                                              FeatureJson("Point", "[1, 2]", R"("B")")));
    EXPECT_EQ(captured.Lines(LogLevel::Error), test.errors) << test.type;
    EXPECT_EQ(Names(layer), std::vector<std::string>{"B"}) << test.type << ": the import goes on";
  }
}

TEST_F(GeoJSONLayerTest, AFeatureOfTheSameNameAndTypeIsImportedOnce) {
  // Name and type together decide what is a duplicate; coordinates do not count. The second point
  // is dropped although it lies elsewhere, while the line is kept, which leaves two features out
  // of three.
  const std::string file = Collection(FeatureJson("Point", "[1, 2]", R"("Gare")") + "," +
                                      FeatureJson("Point", "[3, 4]", R"("Gare")") + "," +
                                      FeatureJson("LineString", "[[1, 2], [3, 4]]", R"("Gare")"));
  GeoJSONLayer& layer = Imported(file);

  EXPECT_EQ(Names(layer), (std::vector<std::string>{"Gare", "Gare"}));
  EXPECT_EQ(layer._features[0]->Coordinates(), (std::vector<double>{1, 2})) << "the first one stays";
  EXPECT_EQ(layer._features[1]->Type(), FeatureType::LINESTRING) << "the same name with another type is imported";
  EXPECT_EQ(log.Lines(LogLevel::Info), std::vector<std::string>{"GeoJSONLayer : Feature Gare (POINT) already exists"});

  layer.ImportFeatures();
  EXPECT_EQ(layer._features.size(), 2u) << "importing again adds nothing";
  // The first import logs one duplicate. The second finds all three entries of the file already
  // present and logs three more.
  EXPECT_EQ(log.Lines(LogLevel::Info).size(), 1u + 3u);
}

TEST_F(GeoJSONLayerTest, ANameThatIsNotAStringImportsAsNone) {
  // A number is accepted as a name, unlike null, which gets the feature skipped in the cases
  // further down.
  GeoJSONLayer& layer = Imported(Collection(FeatureJson("Point", "[1, 2]", "12")));
  ASSERT_EQ(layer._features.size(), 1u);
  EXPECT_EQ(layer._features[0]->Name(), std::nullopt);
  EXPECT_EQ(layer._features[0]->name(), "12") << "the asset name is the number written out";
  EXPECT_EQ(std::get<std::int64_t>(layer._features[0]->Properties().at("name")), 12);
}

// Input the import cannot use is reported with its place in the file and
// skipped; the rest of the file still imports.
TEST_F(GeoJSONLayerTest, FeaturesItCannotReadAreReportedAndSkipped) {
  struct Case {
    std::string feature;
    std::string problem;
  };
  // Each case is expected to give one report. A null name is reported like an absent one, and
  // coordinates that are missing, too short or of another kind share one message per geometry
  // type. A single bad position spoils the whole line: [[1, 2], [3]] does not become a shorter
  // one.
  const Case cases[] = {
      {R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [1, 2]}})", "no \"properties\" object"},
      {R"({"properties": "Gare", "geometry": {"type": "Point", "coordinates": [1, 2]}})", "no \"properties\" object"},
      {R"({"properties": {}, "geometry": {"type": "Point", "coordinates": [1, 2]}})", "no \"name\" property"},
      {FeatureJson("Point", "[1, 2]", "null"), "no \"name\" property"},
      {R"({"properties": {"name": "A"}})", "no \"geometry\" object"},
      {R"({"properties": {"name": "A"}, "geometry": null})", "no \"geometry\" object"},
      {R"({"properties": {"name": "A"}, "geometry": {"coordinates": [1, 2]}})", "no geometry \"type\" string"},
      {R"({"properties": {"name": "A"}, "geometry": {"type": 1, "coordinates": [1, 2]}})", "no geometry \"type\" string"},
      {"42", "not a feature object"},
      {FeatureJson("Point", "[1]", R"("A")"), "its \"coordinates\" are not a position [longitude, latitude]"},
      {FeatureJson("Point", R"({"x": 1})", R"("A")"), "its \"coordinates\" are not a position [longitude, latitude]"},
      {R"({"properties": {"name": "A"}, "geometry": {"type": "Point"}})",
       "its \"coordinates\" are not a position [longitude, latitude]"},
      {FeatureJson("LineString", "[[1, 2], [3]]", R"("A")"), "its \"coordinates\" are not a list of positions"},
      {FeatureJson("LineString", "[1, 2]", R"("A")"), "its \"coordinates\" are not a list of positions"},
      {FeatureJson("Polygon", "[[1, 2], [3, 4]]", R"("A")"), "its \"coordinates\" are not a list of rings of positions"},
  };
  for (const Case& test : cases) {
    engine::LogCapture captured;
    // The case sits between two good points. It is therefore features[1], counting from zero, and
    // "Last" shows that the loop went on after the error.
    GeoJSONLayer& layer =
        Imported(Collection(FeatureJson("Point", "[5, 6]", R"("First")") + "," + test.feature + "," +
                            FeatureJson("Point", "[7, 8]", R"("Last")")));
    EXPECT_EQ(captured.Lines(LogLevel::Error),
              std::vector<std::string>{"GeoJSONLayer : layers/city.geojson, features[1]: " + test.problem +
                                       "; feature skipped"})
        << test.feature;
    EXPECT_EQ(Names(layer), (std::vector<std::string>{"First", "Last"})) << test.feature;
  }
}

TEST_F(GeoJSONLayerTest, AFileItCannotReadImportsNothing) {
  struct Case {
    std::string text;
    std::string error;
  };
  // A missing list, an object in its place and a top-level array share one message, while broken
  // syntax reports where parsing stopped. The last text is 14 characters long, so the input ends
  // at column 15.
  const Case cases[] = {
      {R"({"type": "FeatureCollection"})", "GeoJSONLayer : layers/city.geojson has no \"features\" array; nothing imported"},
      {R"({"features": {"name": "A"}})", "GeoJSONLayer : layers/city.geojson has no \"features\" array; nothing imported"},
      {R"([1, 2])", "GeoJSONLayer : layers/city.geojson has no \"features\" array; nothing imported"},
      {R"({"features": [)", "GeoJSONLayer : layers/city.geojson is not valid JSON: JSON parse error at line 1, column 15: "
                             "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
  };
  for (const Case& test : cases) {
    engine::LogCapture captured;
    GeoJSONLayer& layer = Imported(test.text);
    EXPECT_EQ(captured.Lines(LogLevel::Error), std::vector<std::string>{test.error}) << test.text;
    EXPECT_TRUE(layer._features.empty());
  }

  // Created directly, without a file, so the message names the layer itself in place of a path.
  GeoJSONLayer& withoutFile = *DataObject::Create<GeoJSONLayer>("empty");
  withoutFile.ImportFeatures();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "GeoJSONLayer : empty has no GeoJSON file to import"));
}

TEST_F(GeoJSONLayerTest, ClearingDeletesTheFeaturesAndDrawingDropsDeadOnes) {
  GeoJSONLayer& layer =
      Imported(Collection(FeatureJson("Point", "[1, 2]", R"("A")") + "," + FeatureJson("Point", "[3, 4]", R"("B")")));
  // The reference does not keep the feature alive; it turns false once its target is destroyed,
  // which is how the clearing is observed below.
  engine::Ref<Feature> first = layer._features[0];
  // B is deleted without telling the layer. DrawAllFeatures has to cope with the dead entry and
  // remove it from _features, leaving only A.
  DataObject::Delete(*layer._features[1]);
  layer.DrawAllFeatures();
  EXPECT_EQ(layer._features.size(), 1u);

  layer.ClearFeatures();
  EXPECT_TRUE(layer._features.empty());
  EXPECT_FALSE(first) << "the layer's features are destroyed";
  // Both A and B come back, so clearing must leave nothing behind that would make them count as
  // duplicates.
  layer.ImportFeatures();
  EXPECT_EQ(layer._features.size(), 2u) << "a cleared layer imports afresh";
}

}  // namespace
}  // namespace promenade
