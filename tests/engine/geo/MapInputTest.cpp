// The map reads the visitor's pointer, wheel and fingers from Input each
// frame, within a viewport that follows its UI rectangle or the screen, and
// leaves to the user interface what lands on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>

#include "engine/geo/Map.h"
#include "engine/geo/MapInput.h"
#include "engine/events/Response.h"
#include "engine/geo/MarkerManager.h"
#include "tests/support/UITest.h"

namespace {

using engine::Vector2;
using engine::geo::GeoPosition;
using engine::geo::Map;
using engine::geo::ScreenRect;

constexpr GeoPosition kLyon{4.85, 45.76};

::testing::AssertionResult Near(const GeoPosition& actual, const GeoPosition& expected) {
  // 1e-7 degrees of latitude is about a centimetre on the ground.
  if (std::abs(actual.longitude - expected.longitude) <= 1e-7 && std::abs(actual.latitude - expected.latitude) <= 1e-7)
    return ::testing::AssertionSuccess();
  // The default six digits would print two positions that differ only in the seventh decimal
  // alike.
  return ::testing::AssertionFailure() << std::setprecision(12) << "(" << actual.longitude << ", " << actual.latitude
                                       << ") is not (" << expected.longitude << ", " << expected.latitude << ")";
}

class MapInputTest : public promenade::testing::UITest {
 protected:
  // Asks for the world's MapInput before a test takes its first step; the returned object is not
  // kept.
  MapInputTest() { engine::geo::MapInput::Of(world); }

  // A map on an object without a UI rectangle, so it takes the whole screen. The step sets its
  // viewport, which the tests need before they turn pixels into positions, and zoom 15 is the
  // level they count from.
  Map& FullScreenMap() {
    Map& map = world.CreateGameObject("Map").AddComponent<Map>();
    map.SetCentreAndZoom(kLyon, 15);
    Step();
    return map;
  }
};

TEST_F(MapInputTest, TheViewportFollowsTheScreenOrTheMapsRectangleUnlessFixed) {
  Map& full = FullScreenMap();
  EXPECT_EQ(full.viewport(), (ScreenRect{0, 0, 800, 600}));
  engine::Screen::Of(world).SetSize(640, 480);
  Step();
  EXPECT_EQ(full.viewport(), (ScreenRect{0, 0, 640, 480}));
  // From here on the fixed rectangle must win over the screen, whose size changes back in the next
  // line to prove it.
  full.SetViewport({10, 20, 100, 50});
  engine::Screen::Of(world).SetSize(800, 600);
  Step();
  EXPECT_EQ(full.viewport(), (ScreenRect{10, 20, 100, 50})) << "a viewport set by code stays";

  auto& rect = Rect("Panel", {300, 200}, {200, 100});
  Map& inPanel = rect.gameObject().AddComponent<Map>();
  LayOut();
  Step();
  // The viewport starts at the rectangle's corner, half its size from its centre: 300 - 100 = 200
  // and 200 - 50 = 150.
  EXPECT_EQ(inPanel.viewport(), (ScreenRect{200, 150, 200, 100}));
  rect.SetAnchoredPosition({500, 400});
  LayOut();
  Step();
  EXPECT_EQ(inPanel.viewport(), (ScreenRect{400, 350, 200, 100}));
}

// A turned phone: the map in a stretched panel takes the new screen in the
// very frame the screen changed.
TEST_F(MapInputTest, AMapInAStretchedPanelFollowsAChangeOfTheScreenInTheSameFrame) {
  auto& panel = Stretched("Panel", *canvasRect);
  Map& map = panel.gameObject().AddComponent<Map>();
  Step();
  EXPECT_EQ(map.viewport(), (ScreenRect{0, 0, 800, 600}));
  engine::Screen::Of(world).SetSize(600, 800);
  // A single step with no LayOut before it, so the panel has to be laid out before the map reads
  // its rectangle within that step.
  Step();
  EXPECT_EQ(map.viewport(), (ScreenRect{0, 0, 600, 800}));
}

// The tour's places around the old town, a few hundred metres apart.
constexpr GeoPosition kPlaces[] = {{4.8300, 45.7600}, {4.8342, 45.7581}, {4.8361, 45.7627}, {4.8318, 45.7644}, {4.8275, 45.7612}};

TEST_F(MapInputTest, FittingToTheMarkersShowsEveryOneWithinTheMarginAtAnySize) {
  auto& panel = Stretched("Panel", *canvasRect);
  Map& map = panel.gameObject().AddComponent<Map>();
  auto& markers = panel.gameObject().AddComponent<engine::geo::MarkerManager>();
  for (const GeoPosition& place : kPlaces)
    markers.Create(static_cast<float>(place.longitude), static_cast<float>(place.latitude));
  // Starts from a view that the fit has to change.
  map.SetCentreAndZoom(kLyon, 17);
  Step();
  const struct {
    int width, height;
    float ratio;
  } screens[] = {{1082, 2402, 2.625f}, {2402, 1082, 2.625f}, {800, 600, 1}, {1280, 720, 1}, {360, 640, 1}, {150, 150, 1}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height << " at " << screen.ratio);
    // Ratio and size are both set before the step, so the viewport is up to date when the fit is
    // worked out.
    engine::Screen::Of(world).SetDevicePixelRatio(screen.ratio);
    engine::Screen::Of(world).SetSize(screen.width, screen.height);
    Step();
    map.FitToMarkers();
    // The margin is in units and grows with the pixel ratio, but takes at most a quarter of the
    // shorter side. On the 150 x 150 screen that is 37.5 px, which leaves at least half of each
    // side for the markers.
    const float margin = std::min(map.fitMargin * screen.ratio, std::min(screen.width, screen.height) / 4.0f);
    float widest = 0, highest = 0;  // how far from the centre the markers reach, per axis
    for (const auto& marker : markers.markers()) {
      // Reads the marker's own position back rather than using kPlaces, since Create takes floats
      // and rounds the place.
      const Vector2 at = map.ScreenPoint(GeoPosition::FromVector(marker->position()));
      EXPECT_GE(at.x, margin - 0.5f);
      EXPECT_LE(at.x, screen.width - margin + 0.5f);
      EXPECT_GE(at.y, margin - 0.5f);
      EXPECT_LE(at.y, screen.height - margin + 0.5f);
      widest = std::max(widest, std::abs(at.x - screen.width / 2.0f));
      highest = std::max(highest, std::abs(at.y - screen.height / 2.0f));
    }
    // Not smaller than it needs to be: the markers reach the margin on one axis.
    EXPECT_NEAR(std::max(widest / (screen.width / 2.0f - margin), highest / (screen.height / 2.0f - margin)), 1, 0.01);
  }
}

TEST_F(MapInputTest, AFittedMapFitsAgainWhenTheScreenTurnsUntilTheVisitorMovesIt) {
  auto& panel = Stretched("Panel", *canvasRect);
  Map& map = panel.gameObject().AddComponent<Map>();
  auto& markers = panel.gameObject().AddComponent<engine::geo::MarkerManager>();
  for (const GeoPosition& place : kPlaces)
    markers.Create(static_cast<float>(place.longitude), static_cast<float>(place.latitude));
  Step();
  map.FitToMarkers();
  const double landscapeZoom = map.zoom();
  EXPECT_TRUE(map.fittedToMarkers());

  engine::Screen::Of(world).SetSize(300, 800);
  // Nobody calls FitToMarkers here: the step itself has to fit again for the new viewport.
  Step();
  EXPECT_TRUE(map.fittedToMarkers());
  EXPECT_LT(map.zoom(), landscapeZoom) << "narrower: further out";
  // Its longitude, 4.8275, is the lowest of the five, so it would be the first to cross the left
  // margin.
  const GeoPosition westmost = kPlaces[4];
  EXPECT_GE(map.ScreenPoint(westmost).x, map.fitMargin - 0.5f);

  Press({150, 400});
  // Moving the pointer 50 px each way while pressed is what ends the fitted state.
  Move({200, 450});
  Release({200, 450});
  EXPECT_FALSE(map.fittedToMarkers()) << "the visitor moved it";
  const GeoPosition centre = map.centre();
  engine::Screen::Of(world).SetSize(800, 600);
  Step();
  EXPECT_TRUE(Near(map.centre(), centre)) << "a map the visitor moved stays where they put it";

  // As a scene asks for it: a stored call of a response.
  map.SetCentreAndZoom(kLyon, 12);
  engine::Response<> fit;
  // The method is given by its name as a string, so FitToMarkers has to stay reachable under that
  // name.
  EXPECT_EQ(fit.AddPersistentCall(map, "FitToMarkers"), "");
  fit.Invoke();
  EXPECT_TRUE(map.fittedToMarkers());
  EXPECT_TRUE(map.viewport().Contains(map.ScreenPoint(westmost)));
}

TEST_F(MapInputTest, DraggingPansWheelAndPinchZoomAboutThePointer) {
  Map& map = FullScreenMap();
  // The place is noted before the drag; two moves are used so that their shifts have to add up to
  // the whole way.
  const GeoPosition grabbed = map.PositionAt({400, 300});
  Press({400, 300});
  Move({450, 320});
  Move({500, 350});
  Release({500, 350});
  EXPECT_TRUE(Near(map.PositionAt({500, 350}), grabbed)) << "the place under the pointer stays under it";

  const GeoPosition pointed = map.PositionAt({200, 100});
  // The wheel zooms about the pointer, so the pointer goes there first. One notch is one level,
  // from 15 to 16.
  Move({200, 100});
  input().InjectWheel(1);
  Step();
  EXPECT_DOUBLE_EQ(map.zoom(), 16);
  EXPECT_TRUE(Near(map.PositionAt({200, 100}), pointed));

  const GeoPosition between = map.PositionAt({400, 300});
  input().InjectTouchDown(0, {350, 300});
  input().InjectTouchDown(1, {450, 300});
  // Both fingers are down before either moves, so the next step sees a pinch from a known distance
  // of 100 px. It ends at 200 px, and log2(200 / 100) = 1 level, with the midpoint still at {400,
  // 300}.
  Step();
  input().InjectTouchMove(0, {300, 300});
  input().InjectTouchMove(1, {500, 300});
  Step();
  EXPECT_DOUBLE_EQ(map.zoom(), 17) << "twice as far apart: one level in";
  EXPECT_TRUE(Near(map.PositionAt({400, 300}), between));
  input().InjectTouchUp(1, {500, 300});
  Step();
  // With one finger lifted, the other travels 200 px each way. Taken as a drag, that would carry
  // the map along.
  input().InjectTouchMove(0, {100, 100});
  Step();
  input().InjectTouchUp(0, {100, 100});
  Step();
  EXPECT_TRUE(Near(map.PositionAt({400, 300}), between)) << "the finger left after a pinch does not drag";
}

TEST_F(MapInputTest, PressesAndTheWheelOnOtherUserInterfaceElementsLeaveTheMapAlone) {
  Map& map = FullScreenMap();
  // Centred at {100, 100}, so it covers x from 60 to 140 and y from 80 to 120.
  Graphic("Button", {100, 100}, {80, 40});
  LayOut();
  const GeoPosition centre = map.centre();
  // The press decides who owns the drag: it begins on the button, so the map stays put even when
  // the pointer moves out over it.
  Press({100, 100});
  Move({300, 300});
  Release({300, 300});
  // The wheel goes by where the pointer is now, so it returns to the button first.
  Move({100, 100});
  input().InjectWheel(1);
  Step();
  EXPECT_TRUE(Near(map.centre(), centre));
  EXPECT_DOUBLE_EQ(map.zoom(), 15);

  // A map in a panel with an image of its own still takes what lands on it.
  auto& panel = Graphic("Panel", {600, 400}, {200, 200});
  Map& inPanel = panel.gameObject().AddComponent<Map>();
  inPanel.SetCentreAndZoom(kLyon, 15);
  LayOut();
  Step();
  Move({600, 400});
  input().InjectWheel(1);
  Step();
  EXPECT_DOUBLE_EQ(inPanel.zoom(), 16);
  // The full-screen map lies under the pointer too, but the wheel reaches only the map in the
  // panel.
  EXPECT_DOUBLE_EQ(map.zoom(), 15);
}

}  // namespace
