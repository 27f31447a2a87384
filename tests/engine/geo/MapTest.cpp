/*
 * Checks the map's view arithmetic and its handling of pointer input against positions laid out in
 * pixels. The fixture puts a Map and a MarkerManager on one object and fixes the viewport, centre
 * and zoom. Helpers turn screen points into longitudes and latitudes through the current view, so
 * they must run after the view is set and before it moves. Shapes built from those positions are
 * then tapped, dragged, pinched or hidden, and the tests read back the centre, the zoom, the
 * element hit or the clicks received.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <stdexcept>
#include <vector>

#include "engine/geo/DrawnLine.h"
#include "engine/geo/DrawnPolygon.h"
#include "engine/geo/Map.h"
#include "engine/geo/MarkerManager.h"
#include "engine/geo/WebMercator.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::Vector2;
using engine::geo::DrawnLine;
using engine::geo::DrawnPolygon;
using engine::geo::GeoPosition;
using engine::geo::Map;
using engine::geo::MapElement;
using engine::geo::MarkerManager;
using engine::geo::ScreenRect;
namespace WebMercator = engine::geo::WebMercator;

// Longitude comes first and latitude second, here and in the flat coordinate lists.
constexpr GeoPosition kLyon{4.85, 45.76};

::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected, float tolerance = 1e-3f) {
  if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                       << expected.y << ")";
}

::testing::AssertionResult Near(const GeoPosition& actual, const GeoPosition& expected, double tolerance = 1e-9) {
  // Longitudes are compared as plain numbers, so -180 and 180 count as different and expected
  // values must be given in wrapped form.
  if (std::abs(actual.longitude - expected.longitude) <= tolerance &&
      std::abs(actual.latitude - expected.latitude) <= tolerance)
    return ::testing::AssertionSuccess();
  // The default six digits would print two positions that differ by 1e-6 degrees as the same.
  return ::testing::AssertionFailure() << std::setprecision(12) << "(" << actual.longitude << ", " << actual.latitude
                                       << ") is not (" << expected.longitude << ", " << expected.latitude << ")";
}

// Map and manager share one object. The viewport starts at (100, 50) rather than at the origin, so
// a mix-up of screen and viewport coordinates shows up as a wrong result.
class MapTest : public promenade::testing::WorldTest {
 protected:
  MapTest() {
    engine::GameObject& object = world.CreateGameObject("Map");
    map = &object.AddComponent<Map>();
    markers = &object.AddComponent<MarkerManager>();
    map->SetViewport(kViewport);
    map->SetCentreAndZoom(kLyon, 15);
  }

  // The position a screen point shows now, so elements can be laid out in pixels.
  GeoPosition At(Vector2 screen) const { return map->PositionAt(screen); }
  // Gives longitude, latitude pairs in the order the drawn elements take them. The result is fixed
  // to the ground: a later pan or zoom moves the shape away from the pixels it was laid out in.
  std::vector<double> Flat(std::initializer_list<Vector2> screen) const {
    std::vector<double> points;
    for (Vector2 point : screen) {
      points.push_back(At(point).longitude);
      points.push_back(At(point).latitude);
    }
    return points;
  }
  // The position so many tiles east and south of the centre at the view's zoom.
  GeoPosition TilesAway(glm::dvec2 tiles) const {
    // Tile y grows southward while screen y grows upward, so {1, -0.5} lands 256 pixels right of
    // the middle and 128 above it.
    return WebMercator::FromTile(WebMercator::ToTile(map->centre(), map->zoom()) + tiles, map->zoom());
  }
  // Press and release share one point, so no travel can turn this into a drag.
  void Tap(Vector2 screen) {
    map->OnPointerDown(screen);
    map->OnPointerUp(screen);
  }

  static constexpr ScreenRect kViewport{100, 50, 800, 600};
  // Derived from kViewport: 100 + 800 / 2 and 50 + 600 / 2. Change both together.
  static constexpr Vector2 kMiddle{500, 350};
  Map* map = nullptr;
  MarkerManager* markers = nullptr;
};

TEST_F(MapTest, CentreSitsInTheMiddleOfTheViewportWithNorthUpAndEastRight) {
  EXPECT_TRUE(Near(map->ScreenPoint(kLyon), kMiddle));
  EXPECT_TRUE(Near(map->ScreenPoint(TilesAway({1, -0.5})), kMiddle + Vector2(256, 128)))
      << "one tile east, half a tile north, at 256 pixels a tile";
  // The tolerance is in degrees here. At zoom 15 a pixel is 360 / (256 x 2^15), about 4.3e-5
  // degrees of longitude, so 1e-6 is a small part of a pixel.
  EXPECT_TRUE(Near(map->PositionAt(kMiddle + Vector2(256, 128)), TilesAway({1, -0.5}), 1e-6));

  // TilesAway reads the zoom from the map, so half a tile now covers half as many degrees as
  // before but still 128 pixels.
  map->SetZoom(16);
  EXPECT_TRUE(Near(map->ScreenPoint(TilesAway({0.5, 0})), kMiddle + Vector2(128, 0))) << "zoom 16: tiles of zoom 16";
}

TEST_F(MapTest, PositionsNearTheAntimeridianShowOnTheNearestCopyOfTheWorld) {
  map->SetCentreAndZoom({179.9, 0}, 10);
  // The two longitudes are 0.2 degrees apart across the antimeridian, about 146 pixels at zoom 10.
  // Without choosing the nearest copy, the point would fall almost a whole world to the left.
  EXPECT_GT(map->ScreenPoint({-179.9, 0}).x, kMiddle.x);
  EXPECT_LT(map->ScreenPoint({-179.9, 0}).x, kViewport.x + kViewport.width);

  map->SetCentre({180, 0});
  auto& across = map->AddDrawingElement(std::make_unique<DrawnLine>(std::vector<double>{179.9, 0, -179.9, 0}));
  EXPECT_EQ(map->ElementAt(kMiddle), &across) << "a line across the antimeridian is drawn the short way";
  // Five pixels off a line of default width 1 is a miss, which shows that the hit above came from
  // the line itself.
  EXPECT_EQ(map->ElementAt(kMiddle + Vector2(0, 5)), nullptr);
}

// Longitude wraps while latitude and zoom are clamped: 190 becomes -170, -540 becomes -180, and
// zoom 25 stops at 20.
TEST_F(MapTest, ViewStaysWithinTheProjectionAndTheZoomRange) {
  struct Case {
    GeoPosition centre;
    double zoom;
    GeoPosition shownCentre;
    double shownZoom;
  } cases[] = {
      {{4.85, 45.76}, 14.5, {4.85, 45.76}, 14.5},
      {{190, 89}, 25, {-170, WebMercator::kMaxLatitude}, 20},
      {{-540, -89}, -1, {180 - 360, -WebMercator::kMaxLatitude}, 0},
  };
  for (const auto& c : cases) {
    map->SetCentreAndZoom(c.centre, c.zoom);
    EXPECT_TRUE(Near(map->centre(), c.shownCentre));
    EXPECT_DOUBLE_EQ(map->zoom(), c.shownZoom);
  }
  // The last case left the zoom at 0, below the new minimum, so the map has to move to 3 without
  // another SetZoom.
  map->SetZoomRange(3, 12);
  EXPECT_DOUBLE_EQ(map->zoom(), 3) << "a new range clamps the zoom shown";
  EXPECT_THROW(map->SetZoomRange(12, 3), std::invalid_argument);
  EXPECT_THROW(map->SetZoomRange(0, 30), std::invalid_argument);
}

// A zoom level doubles the pixel extent. 810 pixels at zoom 15 are too wide for 800 but become 405
// at 14, while 190 x 140 grows to 760 x 560 at 17 and would overflow at 18.
TEST_F(MapTest, FitGivesTheLargestWholeZoomAtWhichEveryPositionIsInView) {
  // Extents in pixels at zoom 15 against the 800 x 600 viewport, no inset.
  struct Case {
    const char* name;
    // Kept 10 pixels clear of the limits, because the positions pass through float vectors and
    // move by a fraction of a pixel.
    glm::dvec2 extentPixels;
    int zoom;
  } cases[] = {
      {"nearly the viewport's width", {790, 10}, 15},
      {"a little wider than the viewport", {810, 10}, 14},
      {"nearly its height", {10, 590}, 15},
      {"a little taller", {10, 610}, 14},
      {"a quarter of it in each direction", {190, 140}, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Measured from the fixture's view at zoom 15 on each turn, which holds only because Fit
    // returns a view and leaves the map's own alone.
    const GeoPosition corner = TilesAway(c.extentPixels / WebMercator::kTileSize);
    const std::vector<Vector2> positions{kLyon.ToVector(), corner.ToVector()};
    auto fit = map->Fit(positions);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->zoom, c.zoom);
  }
}

TEST_F(MapTest, FitCentresTheProjectedBoundsSoThePositionsSitSymmetricallyInView) {
  // The third position lies inside the bounds of the other two, so it must not shift the centre,
  // as it would if the positions were averaged.
  const std::vector<Vector2> positions{{4.80f, 45.70f}, {4.90f, 45.80f}, {4.83f, 45.79f}};
  auto fit = map->Fit(positions);
  ASSERT_TRUE(fit);
  map->SetCentreAndZoom(fit->centre, fit->zoom);
  const Vector2 southWest = map->ScreenPoint({4.80f, 45.70f});
  const Vector2 northEast = map->ScreenPoint({4.90f, 45.80f});
  // Mercator stretches latitudes towards the poles, so the centre has to be halved in projected
  // space; the mean of the latitudes would sit slightly off the middle.
  EXPECT_TRUE(Near((southWest + northEast) / 2.0f, kMiddle, 0.01f));
  for (Vector2 position : positions) EXPECT_TRUE(kViewport.Contains(map->ScreenPoint(GeoPosition::FromVector(position))));
}

TEST_F(MapTest, FitOfOnePositionIsTheHighestZoomAndOfNoneIsNothing) {
  const std::vector<Vector2> one{kLyon.ToVector()};
  auto fit = map->Fit(one);
  ASSERT_TRUE(fit);
  // One position has no extent and fits at any zoom, so the top of the default range is the
  // answer.
  EXPECT_EQ(fit->zoom, 20);
  // Compared with Lyon after the same trip through floats, since a float near 45.76 can be off by
  // up to about 2e-6 degrees, far more than the tolerance.
  EXPECT_TRUE(Near(fit->centre, GeoPosition::FromVector(kLyon.ToVector()), 1e-9));
  EXPECT_FALSE(map->Fit({}));
}

// Positions passed to the pointer calls are absolute screen points, not steps, and the place first
// grabbed must follow them.
TEST_F(MapTest, DragKeepsThePlaceUnderThePointerUnderIt) {
  const Vector2 press{300, 200};
  const GeoPosition grabbed = At(press);
  map->OnPointerDown(press);
  map->OnPointerMove(press + Vector2(40, 0));
  map->OnPointerMove(press + Vector2(120, -60));
  EXPECT_TRUE(Near(map->ScreenPoint(grabbed), press + Vector2(120, -60), 1e-2f));
  // The release is 30 pixels beyond the last move, so OnPointerUp has to pan the rest of the way
  // itself.
  map->OnPointerUp(press + Vector2(150, -60));
  EXPECT_TRUE(Near(map->ScreenPoint(grabbed), press + Vector2(150, -60), 1e-2f));

  const GeoPosition centre = map->centre();
  map->OnPointerMove(press);
  EXPECT_TRUE(Near(map->centre(), centre)) << "moving without a press does nothing";
}

TEST_F(MapTest, ShortPressIsATapThatClicksAndDoesNotPan) {
  auto& line = map->AddDrawingElement(std::make_unique<DrawnLine>(Flat({{200, 300}, {800, 300}})));
  // Half the width is 5 pixels, so both the press on the line and the release 3 pixels above it
  // touch the line.
  line.SetWidth(10);
  int clicks = 0;
  line.OnClick.Add([&](MapElement& clicked) {
    EXPECT_EQ(&clicked, &line);
    ++clicks;
  });
  const GeoPosition centre = map->centre();
  map->OnPointerDown({400, 300});
  // Travel of (5, 3) is about 5.8 pixels, still short enough for a tap, and the centre must not
  // have crept along with it.
  map->OnPointerMove({405, 303});
  map->OnPointerUp({405, 303});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Near(map->centre(), centre));

  map->OnPointerDown({400, 300});
  // Starts on the line as before but travels 30 pixels, with no move event in between: the release
  // alone must be enough to make it a drag.
  map->OnPointerUp({400, 330});
  EXPECT_EQ(clicks, 1) << "a press that travels further is a drag";
}

TEST_F(MapTest, WheelZoomsAboutThePointer) {
  // Away from the middle on purpose. Zooming about the centre would throw this point from (200,
  // 150) off the middle to (400, 300) off.
  const Vector2 pointer{700, 500};
  const GeoPosition under = At(pointer);
  map->OnWheel(1, pointer);
  EXPECT_DOUBLE_EQ(map->zoom(), 16);
  EXPECT_TRUE(Near(map->ScreenPoint(under), pointer, 1e-2f));
  // A wheel unit is one zoom level and fractions count: 16 - 2.5 = 13.5.
  map->OnWheel(-2.5f, pointer);
  EXPECT_DOUBLE_EQ(map->zoom(), 13.5);
  EXPECT_TRUE(Near(map->ScreenPoint(under), pointer, 1e-2f));
  map->OnWheel(1, {10, 10});
  EXPECT_DOUBLE_EQ(map->zoom(), 13.5) << "outside the viewport";
}

TEST_F(MapTest, PinchZoomsByTheFingersDistanceAndPansWithTheirMidpoint) {
  const GeoPosition under = At({400, 300});
  map->OnPointerDown({350, 300});
  // The first call only sets the starting distance of 100 pixels; later calls are measured from
  // it. 200 pixels is log2(200 / 100) = 1 level in, and going back to 100 undoes it.
  map->OnPinch({350, 300}, {450, 300});
  map->OnPinch({300, 300}, {500, 300});
  EXPECT_DOUBLE_EQ(map->zoom(), 16) << "twice as far apart: one level in";
  EXPECT_TRUE(Near(map->ScreenPoint(under), {400, 300}, 1e-2f));
  // The midpoint moves from (400, 300) to (390, 380), and the ground between the fingers goes with
  // it while the zoom changes.
  map->OnPinch({340, 380}, {440, 380});
  EXPECT_DOUBLE_EQ(map->zoom(), 15);
  EXPECT_TRUE(Near(map->ScreenPoint(under), {390, 380}, 1e-2f));
  map->OnPinchEnd();

  int clicks = 0;
  // Covers the whole viewport, so a press left over from before the pinch could not miss it.
  auto& polygon = map->AddDrawingElement(std::make_unique<DrawnPolygon>(Flat({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}})));
  polygon.OnClick.Add([&](MapElement&) { ++clicks; });
  // Same point as the press at the start, which would pass for a tap if the pinch had not dropped
  // that press.
  map->OnPointerUp({350, 300});
  EXPECT_EQ(clicks, 0) << "the pinch cancelled the press";
}

TEST_F(MapTest, TapsHitLinesWithinTheirWidthPolygonsInsideAndMarkersNearby) {
  auto& line = map->AddDrawingElement(std::make_unique<DrawnLine>(Flat({{150, 100}, {450, 100}, {450, 250}})));
  // Reach is half the width, 3 pixels: 2.5 away hits and 3.5 misses.
  line.SetWidth(6);
  // An outline with a hole, joined into one ring as flattened GeoJSON rings are.
  auto& polygon = map->AddDrawingElement(std::make_unique<DrawnPolygon>(Flat(
      {{500, 300}, {800, 300}, {800, 600}, {500, 600}, {500, 300}, {600, 400}, {700, 400}, {700, 500}, {600, 500}, {600, 400}})));
  // The border reaches 2 pixels to either side of an edge, the hole's edges included. The ring
  // passes between outline and hole twice along the same segment, so that joint leaves the inside
  // unchanged.
  polygon.SetBorderWidth(4);
  auto& marker = markers->Create(static_cast<float>(At({300, 500}).longitude), static_cast<float>(At({300, 500}).latitude));
  marker.SetScale(2);  // hit radius 20 x 2

  struct Case {
    const char* name;
    Vector2 tap;
    // Null means that the tap hits nothing.
    const MapElement* hit;
  } cases[] = {
      {"on the line", {300, 100}, &line},
      {"within half the line's width", {300, 102.5f}, &line},
      {"just outside it", {300, 103.5f}, nullptr},
      {"near its second segment", {452, 200}, &line},
      {"inside the polygon", {550, 550}, &polygon},
      {"in its hole", {650, 450}, nullptr},
      {"on the hole's border", {651, 401.5f}, &polygon},
      {"outside, within the border's half width", {801.5f, 450}, &polygon},
      {"outside, beyond it", {803, 450}, nullptr},
      {"on the marker", {300, 500}, &marker},
      {"within its scaled radius", {335, 500}, &marker},
      {"beyond it", {345, 500}, nullptr},
      {"outside the viewport", {50, 100}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(map->ElementAt(c.tap), c.hit);
  }

  // Added to the half width: 3 + 2 = 5 pixels, so 4.5 now hits where 3.5 missed before.
  map->hitTolerance = 2;
  EXPECT_EQ(map->ElementAt({300, 104.5f}), &line) << "the tolerance widens the hit";
}

// The marker lies over both polygons, and the polygon added later lies over the earlier one. Each
// step hides the element just clicked so that the next tap falls through to the one below.
TEST_F(MapTest, HiddenElementsAreNeverClickedAndTheTopmostShownOneIs) {
  auto& below = map->AddDrawingElement(std::make_unique<DrawnPolygon>(Flat({{200, 200}, {600, 200}, {600, 500}, {200, 500}})));
  auto& above = map->AddDrawingElement(std::make_unique<DrawnPolygon>(Flat({{300, 300}, {500, 300}, {500, 400}, {300, 400}})));
  auto& marker = markers->Create(static_cast<float>(At({400, 350}).longitude), static_cast<float>(At({400, 350}).latitude));
  std::vector<const MapElement*> clicked;
  for (MapElement* element : std::initializer_list<MapElement*>{&below, &above, &marker})
    element->OnClick.Add([&](MapElement& e) { clicked.push_back(&e); });

  Tap({400, 350});
  marker.SetEnabled(false);
  Tap({400, 350});
  above.SetVisible(false);
  Tap({400, 350});
  below.SetVisible(false);
  Tap({400, 350});
  // Four taps but three clicks, as the last tap finds nothing shown.
  EXPECT_EQ(clicked, (std::vector<const MapElement*>{&marker, &above, &below}));
}

TEST_F(MapTest, ElementRemovedByItsClickHandlerStaysAliveUntilTheClickIsDelivered) {
  auto& polygon = map->AddDrawingElement(std::make_unique<DrawnPolygon>(Flat({{200, 200}, {600, 200}, {600, 500}})));
  // The reference does not keep the polygon alive: it turns false once the polygon is destroyed,
  // which is how the test sees the moment of destruction.
  engine::Ref<DrawnPolygon> watched(polygon);
  bool secondRan = false;
  // Runs first and takes the polygon out of the map while its own click is still being delivered;
  // the second handler must still get a live object.
  polygon.OnClick.Add([&](MapElement& clicked) { map->RemoveDrawingElement(static_cast<DrawnPolygon&>(clicked)); });
  polygon.OnClick.Add([&](MapElement& clicked) {
    secondRan = true;
    EXPECT_EQ(&clicked, watched.get());
  });
  Tap({500, 250});
  EXPECT_TRUE(secondRan);
  // From here on the plain reference to the polygon is dangling and must not be used.
  EXPECT_FALSE(watched);
  EXPECT_TRUE(map->drawingElements().empty());
}

TEST_F(MapTest, DrawnElementsNeedWholePositionsAndListInOrder) {
  // Three numbers leave a longitude without a latitude. A single whole position is accepted, as
  // the polygon below shows.
  EXPECT_THROW((void)DrawnLine({4.85, 45.76, 4.86}), std::invalid_argument);
  auto& line = map->AddDrawingElement(std::make_unique<DrawnLine>(std::vector<double>{4.85, 45.76, 4.86, 45.77}));
  auto& polygon = map->AddDrawingElement(std::make_unique<DrawnPolygon>(std::vector<double>{4.85, 45.76}));
  ASSERT_EQ(map->drawingElements().size(), 2u);
  EXPECT_EQ(map->drawingElements()[0].get(), &line);
  EXPECT_EQ(line.positionCount(), 2u);
  EXPECT_TRUE(Near(line.Position(1), {4.86, 45.77}));
  EXPECT_TRUE(Near(line.ScreenPoints(*map)[0], map->ScreenPoint(kLyon)));
  EXPECT_EQ(line.width(), 1);
  EXPECT_EQ(polygon.backgroundColor(), engine::Color::clear()) << "no fill by default";
  map->RemoveAllDrawingElements();
  EXPECT_TRUE(map->drawingElements().empty());
}

TEST_F(MapTest, VisibleTilesCoverTheViewportNorthRowFirst) {
  // At zoom 1 the world is 2 x 2 tiles of 256 pixels, which fills this viewport exactly; no
  // neighbouring tile may be added at the edges.
  map->SetViewport({0, 0, 512, 512});
  map->SetCentreAndZoom({0, 0}, 1);
  auto tiles = map->VisibleTiles();
  ASSERT_EQ(tiles.size(), 4u);
  const engine::geo::TileId ids[] = {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}};
  // Screen y grows upward, so the northern row, tile y 0, has its lower edge at 256.
  const ScreenRect rects[] = {{0, 256, 256, 256}, {256, 256, 256, 256}, {0, 0, 256, 256}, {256, 0, 256, 256}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(tiles[i].id, ids[i]);
    EXPECT_EQ(tiles[i].screen, rects[i]);
  }

  map->SetViewport({10, 20, 300, 100});
  // A tile is about 338 pixels wide here and the viewport reaches 150 to either side, so it needs
  // columns 3 and 0. The equator crosses it too, hence two rows and four tiles.
  map->SetCentreAndZoom({180, 0}, 2.4);  // tiles of zoom 2 shown 2^0.4 times larger
  tiles = map->VisibleTiles();
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_EQ(tiles[0].id, (engine::geo::TileId{2, 3, 1})) << "west of the antimeridian";
  EXPECT_EQ(tiles[1].id, (engine::geo::TileId{2, 0, 1})) << "wrapped round to the east";
  EXPECT_NEAR(tiles[0].screen.width, 256 * std::exp2(0.4), 1e-3);
  EXPECT_NEAR(tiles[1].screen.x, 10 + 150, 1e-3) << "the antimeridian in the middle";
}

}  // namespace
