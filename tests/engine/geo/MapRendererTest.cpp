// The map on screen: its viewport, the base layer's tiles, drawn lines and
// polygons at their widths in units in list order, markers on top, and vertex
// data kept across pans and zooms.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/geo/DrawnLine.h"
#include "engine/geo/DrawnPolygon.h"
#include "engine/geo/LocationService.h"
#include "engine/geo/Map.h"
#include "engine/geo/ScriptedLocationSource.h"
#include "engine/geo/MapRenderer.h"
#include "engine/geo/MarkerManager.h"
#include "engine/geo/TileCache.h"
#include "engine/geo/WebMercator.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/support/ColorMatcher.h"
#include "tests/support/RenderTest.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::geo::DrawnLine;
using engine::geo::DrawnPolygon;
using engine::geo::GeoPosition;
using engine::geo::Map;
using engine::geo::MarkerManager;
using engine::geo::TileCache;
using engine::geo::TileId;
using promenade::testing::LooksLike;

constexpr GeoPosition kLyon{4.85, 45.76};
// What the map shows where nothing is drawn, as long as a test leaves backgroundColor alone.
const Color kBackground{0.9f, 0.9f, 0.88f, 1};
const Color kBlack = Color::black();

// Encodes 256 x 256 pixels of one colour, three bytes each. Channels are cut to whole bytes, which
// is exact for the 0 and 1 of the colours used here.
std::vector<std::uint8_t> SolidPng(const Color& color) {
  engine::Image picture(256, 256, 3);
  for (std::size_t i = 0; i < picture.pixels.size(); i += 3) {
    picture.pixels[i] = static_cast<std::uint8_t>(color.r * 255);
    picture.pixels[i + 1] = static_cast<std::uint8_t>(color.g * 255);
    picture.pixels[i + 2] = static_cast<std::uint8_t>(color.b * 255);
  }
  return engine::EncodePng(picture);
}

// Tiles coloured by their column; counts the reads. Column 1 is missing and
// column 2 holds bytes that are no picture.
class ColumnTiles : public engine::geo::TileSource {
 public:
  // Even columns are red and odd ones blue, so neighbours can be told apart.
  static Color ColorOf(int x) { return x % 2 ? Color::blue() : Color::red(); }

  std::optional<std::vector<std::uint8_t>> ReadTile(const TileId& tile) override {
    // Counted before the column is looked at, so reads of missing and broken tiles show up too.
    // The key leaves out the zoom, so a test should keep to one zoom for each source.
    ++reads[{tile.x, tile.y}];
    const int column = tile.x % 4;
    if (column == 1) return std::nullopt;
    // Bytes that are there but do not decode, unlike nullopt above, which says there is no tile at
    // all. The renderer warns about the first kind only.
    if (column == 2) return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 0};
    return SolidPng(ColorOf(tile.x));
  }
  std::map<std::pair<int, int>, int> reads;
};

class MapRendererTest : public promenade::testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop as well
    // before it uses the renderer.
    if (IsSkipped()) return;
    maps = std::make_unique<engine::geo::MapRenderer>(world, *renderer);
    engine::GameObject& object = world.CreateGameObject("Map");
    map = &object.AddComponent<Map>();
    markers = &object.AddComponent<MarkerManager>();
    map->SetCentreAndZoom(kLyon, 16);
    Step();  // the viewport takes the screen
  }

  // Turns screen points into the flat list of longitude and latitude pairs that drawn elements
  // take. It uses the view at the time of the call, so the shape stays at its place on the map
  // when the view moves later.
  std::vector<double> Flat(std::initializer_list<Vector2> screen) const {
    std::vector<double> points;
    for (Vector2 point : screen) {
      const GeoPosition at = map->PositionAt(point);
      points.insert(points.end(), {at.longitude, at.latitude});
    }
    return points;
  }
  // Hands the element over to the map and returns a reference to it, so that a test can go on
  // changing it.
  DrawnLine& Line(std::initializer_list<Vector2> screen, float width, const Color& color) {
    auto& line = map->AddDrawingElement(std::make_unique<DrawnLine>(Flat(screen)));
    line.SetWidth(width);
    line.SetColor(color);
    return line;
  }
  DrawnPolygon& Polygon(std::initializer_list<Vector2> screen, float width, const Color& color) {
    auto& polygon = map->AddDrawingElement(std::make_unique<DrawnPolygon>(Flat(screen)));
    polygon.SetBorderWidth(width);
    polygon.SetBorderColor(color);
    return polygon;
  }
  // Counts pixels the way the map's screen points do, with y growing upwards.
  Color Pixel(int x, int y) const { return renderer->ReadPixel(x, y); }

  // An 8 x 8 pixel square of the colour, facing the viewer.
  engine::GameObject& SquareMarker(engine::Transform& parent, const Color& color) {
    engine::GameObject& object = world.CreateGameObject("Square", &parent);
    // The components only refer to the mesh, texture and material, so the world is made their
    // owner and keeps them after this function returns.
    auto& mesh = world.Own(std::make_unique<engine::Mesh>());
    mesh.SetVertices({{-4, -4, 0}, {-4, 4, 0}, {4, 4, 0}, {4, -4, 0}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    auto& texture = world.Own(std::make_unique<engine::Texture2D>(1, 1));
    texture.SetPixel(0, 0, color);
    texture.Apply();
    auto& material = world.Own(std::make_unique<engine::Material>(engine::Shader::Find("Unlit/Texture")));
    material.SetMainTexture(&texture);
    object.AddComponent<engine::MeshFilter>().SetMesh(&mesh);
    object.AddComponent<engine::MeshRenderer>().SetSharedMaterials({engine::Ref<engine::Material>(material)});
    return object;
  }

  // Belongs to the fixture rather than its base, so it is destroyed before the world and renderer
  // it was built on.
  std::unique_ptr<engine::geo::MapRenderer> maps;
  // The world owns both components; these pointers stay null when the test is skipped.
  Map* map = nullptr;
  MarkerManager* markers = nullptr;
};

TEST_F(MapRendererTest, TheBackgroundFillsTheViewportOnly) {
  // Covers x from 16 to 47 and y from 8 to 47. The pixels checked below lie just inside two
  // opposite corners and one pixel outside each of the four sides.
  map->SetViewport({16, 8, 32, 40});
  map->backgroundColor = Color::green();
  Step();
  EXPECT_THAT(Pixel(32, 30), LooksLike(Color::green()));
  EXPECT_THAT(Pixel(17, 9), LooksLike(Color::green()));
  EXPECT_THAT(Pixel(47, 47), LooksLike(Color::green()));
  for (auto [x, y] : {std::pair{15, 30}, {48, 30}, {32, 7}, {32, 48}}) EXPECT_THAT(Pixel(x, y), LooksLike(kBlack)) << x << "," << y;
}

TEST_F(MapRendererTest, LinesKeepTheirPixelWidthWhileTheViewPansAndZoomsWithoutRebuilding) {
  DrawnLine& line = Line({{0, 40}, {64, 40}}, 5, Color::blue());
  Step();
  // Later counts are compared with this one, so the first build itself does not matter.
  const std::size_t builds = maps->geometryBuilds();
  // A width of 5 about y = 40 reaches from 37.5 to 42.5, so rows 39 and 41 are inside while 36 and
  // 44 are clear.
  for (int y : {39, 41}) EXPECT_THAT(Pixel(32, y), LooksLike(Color::blue())) << y;
  for (int y : {36, 44}) EXPECT_THAT(Pixel(32, y), LooksLike(kBackground)) << y;

  map->SetCentre(map->PositionAt({32, 28}));  // pans the map 4 px up
  Step();
  for (int y : {43, 45}) EXPECT_THAT(Pixel(32, y), LooksLike(Color::blue())) << y;
  for (int y : {40, 48}) EXPECT_THAT(Pixel(32, y), LooksLike(kBackground)) << y;
  map->SetZoom(17);  // 12 px above the centre becomes 24, the width stays
  // The line stood at y = 44, 12 px from the centre row 32; one level in doubles that to 24 and
  // puts it at 56.
  Step();
  for (int y : {55, 57}) EXPECT_THAT(Pixel(32, y), LooksLike(Color::blue())) << y;
  for (int y : {52, 60}) EXPECT_THAT(Pixel(32, y), LooksLike(kBackground)) << y;
  EXPECT_EQ(maps->geometryBuilds(), builds) << "a pan or zoom only moves the matrix";

  line.SetColor(Color::red());
  Step();
  EXPECT_THAT(Pixel(32, 56), LooksLike(Color::red()));
  // Colour is part of the vertex data, so changing it costs one build.
  EXPECT_EQ(maps->geometryBuilds(), builds + 1);
  line.SetVisible(false);
  Step();
  EXPECT_THAT(Pixel(32, 56), LooksLike(kBackground));
  map->RemoveAllDrawingElements();
  Step();
  // Recolouring, hiding and removing each had a step of their own and cost one build each.
  EXPECT_EQ(maps->geometryBuilds(), builds + 3);
}

// Widths are device-independent units: on a phone's screen of 2.5 pixels a
// unit a line and a border are drawn, and reached by a tap, 2.5 times as many
// pixels wide, at once when the screen changes.
TEST_F(MapRendererTest, LinesAndBordersAreAsWideOnEveryScreen) {
  DrawnLine& line = Line({{0, 40}, {64, 40}}, 3, Color::blue());
  DrawnPolygon& square = Polygon({{8, 8}, {24, 8}, {24, 24}, {8, 24}, {8, 8}}, 2, Color::green());
  struct Case {
    // The ranges follow from half the width times the ratio. The line of 3 units reaches 1.5 px at
    // ratio 1 and 3.75 px at 2.5, so there a tap at 3.6 px hits and one at 3.9 misses. The border
    // of 2 units reaches 1 px and 2.5 px.
    float pixelsPerUnit;
    std::vector<int> lineRows, clearRows;  // pixel rows across the line at y = 40
    float lineHit, lineMiss;               // pixels from the line
    float borderHit, borderMiss;           // pixels outside the square's left side
  };
  const Case cases[] = {
      {1, {39, 40}, {37, 42}, 1.4f, 1.7f, 0.9f, 1.2f},
      {2.5f, {37, 42}, {34, 45}, 3.6f, 3.9f, 2.4f, 2.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixelsPerUnit);
    // Only the ratio changes; the elements are left alone, so the new width has to come from the
    // screen.
    engine::Screen::Of(world).SetDevicePixelRatio(c.pixelsPerUnit);
    Step();
    for (int y : c.lineRows) EXPECT_THAT(Pixel(32, y), LooksLike(Color::blue())) << y;
    for (int y : c.clearRows) EXPECT_THAT(Pixel(32, y), LooksLike(kBackground)) << y;
    EXPECT_TRUE(line.HitTest(*map, {32, 40 + c.lineHit}));
    EXPECT_FALSE(line.HitTest(*map, {32, 40 + c.lineMiss}));
    // y = 16 is halfway up the left side, so the distance is straight across it and no corner
    // plays a part.
    EXPECT_TRUE(square.HitTest(*map, {8 - c.borderHit, 16}));
    EXPECT_FALSE(square.HitTest(*map, {8 - c.borderMiss, 16}));
  }
}

TEST_F(MapRendererTest, ZoomedOutEachIntegerZoomBuildsItsShapesOnceAndTinyShapesStillShow) {
  map->SetZoom(10);
  // The square is 0.2 px wide at zoom 10, so only its dot of 3 px is seen, from 28.5 to 31.5;
  // pixel 34 is outside.
  Polygon({{30, 30}, {30.2f, 30}, {30.2f, 30.2f}, {30, 30.2f}, {30, 30}}, 3, Color::red());
  Line({{0, 50}, {20, 50.2f}, {40, 49.9f}, {64, 50}}, 3, Color::blue());
  Step();
  EXPECT_THAT(Pixel(30, 30), LooksLike(Color::red())) << "a polygon under a pixel shows as a dot of its border width";
  EXPECT_THAT(Pixel(34, 30), LooksLike(kBackground));
  // The line's bends of 0.2 px or less may be dropped at this zoom, but it has to stay unbroken
  // from end to end.
  for (int x : {5, 30, 60}) EXPECT_THAT(Pixel(x, 50), LooksLike(Color::blue())) << x;
  struct Visit {
    double zoom;
    bool builds;  // the first view at this level of detail
  };
  // Taken after the step at zoom 10, so that level already counts as built.
  std::size_t builds = maps->geometryBuilds();
  // A fractional zoom uses the level below it: 10.5 takes 10 and 11.9 takes 11. Going back to 10
  // builds nothing, as levels are kept. 17.5 builds nothing after 14 either, so zooms beyond 14
  // share its shapes, while 12 had not been visited.
  for (const auto& [zoom, first] : {Visit{10.5, false}, {11, true}, {11.9, false}, {10, false}, {14, true}, {17.5, false}, {12, true}}) {
    map->SetZoom(zoom);
    Step();
    builds += first ? 1 : 0;
    EXPECT_EQ(maps->geometryBuilds(), builds) << "zoom " << zoom;
  }
}

TEST_F(MapRendererTest, PolygonsShowTheirBorderOrAFillWithHolesAndLaterElementsDrawOnTop) {
  DrawnPolygon& frame = Polygon({{8, 8}, {56, 8}, {56, 56}, {8, 56}, {8, 8}}, 3, Color::green());
  Step();
  EXPECT_THAT(Pixel(8, 30), LooksLike(Color::green()));
  EXPECT_THAT(Pixel(30, 56), LooksLike(Color::green()));
  EXPECT_THAT(Pixel(20, 30), LooksLike(kBackground)) << "no fill by default";

  // The hole follows the outline in one flat list; the outline's repeated first point marks where
  // it ends.
  frame.SetPoints(Flat({{8, 8}, {56, 8}, {56, 56}, {8, 56}, {8, 8}, {24, 24}, {40, 24}, {40, 40}, {24, 40}, {24, 24}}));
  frame.SetBackgroundColor(Color::red());
  // Added after the polygon, which puts it on top even though the polygon was changed just before.
  Line({{0, 16}, {64, 16}}, 3, Color::blue());
  Step();
  EXPECT_THAT(Pixel(16, 30), LooksLike(Color::red()));
  EXPECT_THAT(Pixel(32, 32), LooksLike(kBackground)) << "the hole";
  EXPECT_THAT(Pixel(24, 32), LooksLike(Color::green())) << "the hole's border";
  EXPECT_THAT(Pixel(30, 16), LooksLike(Color::blue())) << "the later line over the fill";
}

TEST_F(MapRendererTest, ZoomedInElementsPaintAcrossCellEdgesAndStackInListOrder) {
  // The view's centre on a corner of the grid the zoomed-in view is cut into.
  const glm::dvec2 corner = glm::floor(engine::geo::WebMercator::Project(kLyon) * 16384.0) / 16384.0;
  map->SetCentre(engine::geo::WebMercator::Unproject(corner));
  Line({{0, 34}, {64, 34}}, 8, Color::blue());  // north of the edge, 4 px over it
  // Without a border, so only the fill can colour pixels. Its top edge at 31.9 stays just south of
  // the cell edge at y = 32.
  DrawnPolygon& patch = Polygon({{40, 10}, {60, 10}, {60, 31.9f}, {40, 31.9f}}, 0, Color::green());
  patch.SetBackgroundColor(Color::red());  // south of the edge, drawn later
  Step();
  // The line covers y from 30 to 38, so its lowest 2 px belong to cells that its centre line never
  // enters.
  EXPECT_THAT(Pixel(16, 31), LooksLike(Color::blue())) << "the line's width reaches into the southern cells";
  EXPECT_THAT(Pixel(20, 36), LooksLike(Color::blue()));
  // Line and polygon overlap here across a cell edge. The list order has to hold between cells
  // too, or the line from the northern cell could cover the polygon.
  EXPECT_THAT(Pixel(50, 31), LooksLike(Color::red())) << "the later polygon over the line";
  EXPECT_THAT(Pixel(50, 34), LooksLike(Color::blue()));
  EXPECT_THAT(Pixel(50, 20), LooksLike(Color::red()));
}

TEST_F(MapRendererTest, TheBaseLayerShowsDecodedTilesAndTheBackgroundWhereATileIsMissingOrBad) {
  auto tiles = std::make_shared<ColumnTiles>();
  map->SetBaseLayer(tiles);
  // Set before the first step with the layer, so no tiles are asked for at zoom 16.
  map->SetZoom(2);  // four columns of 256 px: the view spans a tile edge at most
  map->SetCentre(engine::geo::WebMercator::Unproject({0.25, 0.5}));  // columns 0 and 1 meet mid-screen
  // Several frames, so that a tile read or reported again on each frame would show in the counts
  // below.
  Step(3);
  EXPECT_THAT(Pixel(10, 32), LooksLike(ColumnTiles::ColorOf(0)));
  EXPECT_THAT(Pixel(54, 32), LooksLike(kBackground)) << "column 1 is missing";
  // x = 0.75 is where columns 2 and 3 meet, again in the middle of the screen.
  map->SetCentre(engine::geo::WebMercator::Unproject({0.75, 0.5}));
  Step(3);
  EXPECT_THAT(Pixel(10, 32), LooksLike(kBackground)) << "column 2 cannot be decoded";
  EXPECT_THAT(Pixel(54, 32), LooksLike(ColumnTiles::ColorOf(3)));
  // y = 0.5 is the edge between rows 1 and 2, so column 2 is seen in two tiles. The missing column
  // 1 adds no warning.
  EXPECT_EQ(log.Lines(engine::LogLevel::Warning).size(), 2u) << "each bad tile (two rows) is reported once";
  // Only the prefix is compared, as the decoder's reason follows it. The tile is written as
  // zoom/column/row.
  EXPECT_TRUE(log.ContainsPrefix(engine::LogLevel::Warning, "Map : tile 2/2/1 of the base layer cannot be decoded: "));
  for (const auto& [tile, reads] : tiles->reads) EXPECT_EQ(reads, 1) << "tile " << tile.first << "/" << tile.second;
}

TEST_F(MapRendererTest, MarkersDrawAtTheirPointsOverTheDrawnElements) {
  Line({{0, 44}, {64, 44}}, 3, Color::blue());
  const GeoPosition spot = map->PositionAt({20, 44});
  // The marker takes its object from this function, which must create it under the parent it is
  // given.
  auto& marker = markers->Create(static_cast<float>(spot.longitude), static_cast<float>(spot.latitude),
                                 [&](engine::Transform& parent) -> engine::GameObject& { return SquareMarker(parent, Color::red()); });
  Step();
  EXPECT_THAT(Pixel(20, 44), LooksLike(Color::red()));
  // The 8 px square reaches 4 px from {20, 44}, while the line ends at y = 45.5, so this pixel can
  // only be the marker's.
  EXPECT_THAT(Pixel(22, 46), LooksLike(Color::red()));
  EXPECT_THAT(Pixel(30, 44), LooksLike(Color::blue()));
  // The marker moves with the map to x = 0, which uncovers the line at x = 20.
  map->SetCentre(map->PositionAt({52, 32}));  // pans 20 px left
  Step();
  EXPECT_THAT(Pixel(20, 44), LooksLike(Color::blue()));
  marker.SetScale(2);
  Step();
  // At scale 1 the square would end at y = 48; at scale 2 it reaches 44 + 8 = 52.
  EXPECT_THAT(Pixel(0, 50), LooksLike(Color::red())) << "16 px across at scale 2";
  marker.SetEnabled(false);
  Step();
  EXPECT_THAT(Pixel(0, 50), LooksLike(kBackground));
}

TEST_F(MapRendererTest, MarkersWithoutMeshesShowAsPins) {
  const GeoPosition spot = map->PositionAt({32, 32});
  auto& marker = markers->Create(static_cast<float>(spot.longitude), static_cast<float>(spot.latitude));
  // Colour and radius belong to the manager, so they apply to a marker created before they were
  // set.
  markers->pinColor = Color::green();
  markers->pinRadius = 6;
  Step();
  EXPECT_THAT(Pixel(32, 32), LooksLike(Color::green()));
  EXPECT_THAT(Pixel(32, 36), LooksLike(Color::green()));
  // The pixel centre is 7.5 px out, past the radius of 6 and inside the ring; y = 42 lies beyond
  // both.
  EXPECT_THAT(Pixel(32, 39), LooksLike(Color::white())) << "ringed in white";
  EXPECT_THAT(Pixel(32, 42), LooksLike(kBackground));
  marker.SetScale(2);
  Step();
  // At scale 2 the radius is 12, so the pixel that was background is now within the pin.
  EXPECT_THAT(Pixel(32, 42), LooksLike(Color::green()));
  marker.SetEnabled(false);
  Step();
  EXPECT_THAT(Pixel(32, 32), LooksLike(kBackground));
}

// Pins cost nothing on a frame unless they or the view change: their vertex
// data covers the view and a margin, and is built again only when a marker
// changes or the view leaves that margin, then showing the pins it reached.
TEST_F(MapRendererTest, PinsAreBuiltForTheViewAndAgainOnlyWhenTheyChangeOrTheViewMovesOn) {
  markers->pinColor = Color::green();
  const float width = map->viewport().width;
  auto create = [&](const Vector2& screen) -> engine::geo::Marker& {
    const GeoPosition at = map->PositionAt(screen);
    return markers->Create(static_cast<float>(at.longitude), static_cast<float>(at.latitude));
  };
  create({32, 32});
  // Kept as a position before any pan, because the same screen point means another place
  // afterwards.
  const GeoPosition farAway = map->PositionAt({32 + 4 * width, 32});
  // Four view widths away, to be outside the margin of the first build.
  engine::geo::Marker& far = create({32 + 4 * width, 32});
  Step();
  const std::size_t builds = maps->pinBuilds();
  EXPECT_THAT(Pixel(32, 32), LooksLike(Color::green()));
  Step();
  // The centre moves 3 px to the right, so the pin shifts from x = 32 to 29 without a build.
  map->SetCentre(map->PositionAt(map->viewport().center() + Vector2(3, 0)));
  Step();
  EXPECT_EQ(maps->pinBuilds(), builds) << "at rest and in a small pan";
  EXPECT_THAT(Pixel(29, 32), LooksLike(Color::green()));

  map->SetCentre(farAway);
  Step();
  EXPECT_EQ(maps->pinBuilds(), builds + 1);
  EXPECT_THAT(Pixel(static_cast<int>(map->viewport().center().x), static_cast<int>(map->viewport().center().y)),
              LooksLike(Color::green()))
      << "the far pin, out of the first build's reach";
  // The view stays still, so the second build comes from the marker's change alone.
  far.SetEnabled(false);
  Step();
  EXPECT_EQ(maps->pinBuilds(), builds + 2);
  EXPECT_THAT(Pixel(static_cast<int>(map->viewport().center().x), static_cast<int>(map->viewport().center().y)),
              LooksLike(kBackground));
}

TEST_F(MapRendererTest, TheDevicePositionShowsAsADotOnceReported) {
  auto& location = map->gameObject().AddComponent<engine::geo::LocationService>();
  // A scripted source reports nothing until the test pushes a position, so the first step shows
  // the map without a dot.
  location.SetSettings({.source = engine::geo::LocationSettings::Source::Scripted});
  Step();
  EXPECT_THAT(Pixel(20, 20), LooksLike(kBackground));
  // Casting to a reference throws if the service made another kind of source, which fails the test
  // at this line.
  dynamic_cast<engine::geo::ScriptedLocationSource&>(*location.source()).Push(map->PositionAt({20, 20}));
  Step();
  EXPECT_THAT(Pixel(20, 20), LooksLike(Color{0.15f, 0.45f, 0.95f, 1}));
  // 8 px from the dot's centre, on its white ring.
  EXPECT_THAT(Pixel(20, 28), LooksLike(Color::white()));
}

TEST(TileCacheTest, KeepsTheMostRecentlyUsedTilesUpToItsCapacity) {
  ColumnTiles source;
  // Room for two entries, and a missing tile takes up one of them.
  TileCache cache(2);
  ASSERT_NE(cache.Get(source, {3, 0, 0}), nullptr);
  EXPECT_EQ(cache.Get(source, {3, 1, 0}), nullptr) << "missing";
  EXPECT_NE(cache.Get(source, {3, 0, 0}), nullptr);
  EXPECT_EQ(cache.Get(source, {3, 1, 0}), nullptr);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ((source.reads[{0, 0}]), 1);
  EXPECT_EQ((source.reads[{1, 0}]), 1) << "a missing tile is remembered too";
  // The last calls asked for column 0 and then 1, so 0 is the older. Using an entry renews it, and
  // a remembered miss is renewed as well.
  cache.Get(source, {3, 3, 0});  // evicts the least recent, column 0
  EXPECT_EQ(cache.size(), 2u);
  cache.Get(source, {3, 1, 0});
  // Column 0 was dropped and has to be read again, while column 1 is still answered from the cache
  // just before.
  cache.Get(source, {3, 0, 0});
  EXPECT_EQ((source.reads[{0, 0}]), 2);
  EXPECT_EQ((source.reads[{1, 0}]), 1);
  EXPECT_THROW(TileCache(0), std::invalid_argument);

  ColumnTiles other;
  // The same tile id from another source must not be answered by what was remembered for the
  // first.
  cache.Get(other, {3, 1, 0});
  EXPECT_EQ((other.reads[{1, 0}]), 1) << "another source starts afresh";
}

}  // namespace

namespace {

// The pixels that differ between two frames of the same size.
int PixelsApart(const engine::Image& a, const engine::Image& b) {
  int apart = 0;
  for (std::size_t i = 0; i < a.pixels.size(); i += 3)
    for (std::size_t c = 0; c < 3; ++c)
      if (std::abs(int{a.pixels[i + c]} - int{b.pixels[i + c]}) > 3) {
        ++apart;
        break;
      }
  return apart;
}

TEST_F(MapRendererTest, WhileTheViewKeepsMovingTheShapesComeFromACacheThatMatchesTheLiveDrawing) {
  DrawnLine& line = Line({{0, 40}, {64, 10}}, 3, Color::blue());
  Polygon({{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}}, 2, Color::red());
  Step();
  EXPECT_EQ(maps->cachedFrames(), 0u) << "at rest the shapes are drawn live";
  // Three moves make two cached frames: the first after a rest is still drawn live, the second
  // draws the cache, and the third reuses it.
  for (Vector2 to : {Vector2{34, 33}, Vector2{37, 30}, Vector2{40, 29}}) {  // a drag, frame after frame
    map->SetCentre(map->PositionAt(to));
    Step();
  }
  // Read before the next step, which draws the same view live for the comparison.
  const engine::Image cached = renderer->ReadPixels(0, 0, kSize, kSize);
  EXPECT_EQ(maps->cachedFrames(), 2u);
  EXPECT_EQ(maps->cacheRenders(), 1u) << "the pans stay within the cache";
  Step();  // at rest: live
  EXPECT_EQ(maps->cachedFrames(), 2u);
  // Edges may come out slightly different when copied from the cache, so a few pixels are allowed
  // to differ.
  EXPECT_LE(PixelsApart(cached, renderer->ReadPixels(0, 0, kSize, kSize)), 64);

  map->SetZoom(16.5);
  Step();
  // A second change in a row, so the view counts as moving and the cache is used again.
  map->SetZoom(16.6);
  Step();
  EXPECT_EQ(maps->cacheRenders(), 1u) << "a zoom within a level scales the cache";
  // Changed while the view is still moving, so the cache may not be shown with the old colour.
  line.SetColor(Color::green());
  map->SetZoom(16.7);
  Step();
  EXPECT_EQ(maps->cacheRenders(), 2u) << "a changed element draws the cache again";
}

}  // namespace
