// The map reads the visitor's pointer, wheel and fingers from Input each
// frame, within a viewport that follows its UI rectangle or the screen, and
// leaves to the user interface what lands on it.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

#include "engine/geo/Map.h"
#include "engine/geo/MapInput.h"
#include "tests/support/UITest.h"

namespace {

using engine::Vector2;
using engine::geo::GeoPosition;
using engine::geo::Map;
using engine::geo::ScreenRect;

constexpr GeoPosition kLyon{4.85, 45.76};

::testing::AssertionResult Near(const GeoPosition& actual, const GeoPosition& expected) {
  if (std::abs(actual.longitude - expected.longitude) <= 1e-7 && std::abs(actual.latitude - expected.latitude) <= 1e-7)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::setprecision(12) << "(" << actual.longitude << ", " << actual.latitude
                                       << ") is not (" << expected.longitude << ", " << expected.latitude << ")";
}

class MapInputTest : public promenade::testing::UITest {
 protected:
  MapInputTest() { engine::geo::MapInput::Of(world); }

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
  full.SetViewport({10, 20, 100, 50});
  engine::Screen::Of(world).SetSize(800, 600);
  Step();
  EXPECT_EQ(full.viewport(), (ScreenRect{10, 20, 100, 50})) << "a viewport set by code stays";

  auto& rect = Rect("Panel", {300, 200}, {200, 100});
  Map& inPanel = rect.gameObject().AddComponent<Map>();
  LayOut();
  Step();
  EXPECT_EQ(inPanel.viewport(), (ScreenRect{200, 150, 200, 100}));
  rect.SetAnchoredPosition({500, 400});
  LayOut();
  Step();
  EXPECT_EQ(inPanel.viewport(), (ScreenRect{400, 350, 200, 100}));
}

TEST_F(MapInputTest, DraggingPansWheelAndPinchZoomAboutThePointer) {
  Map& map = FullScreenMap();
  const GeoPosition grabbed = map.PositionAt({400, 300});
  Press({400, 300});
  Move({450, 320});
  Move({500, 350});
  Release({500, 350});
  EXPECT_TRUE(Near(map.PositionAt({500, 350}), grabbed)) << "the place under the pointer stays under it";

  const GeoPosition pointed = map.PositionAt({200, 100});
  Move({200, 100});
  input().InjectWheel(1);
  Step();
  EXPECT_DOUBLE_EQ(map.zoom(), 16);
  EXPECT_TRUE(Near(map.PositionAt({200, 100}), pointed));

  const GeoPosition between = map.PositionAt({400, 300});
  input().InjectTouchDown(0, {350, 300});
  input().InjectTouchDown(1, {450, 300});
  Step();
  input().InjectTouchMove(0, {300, 300});
  input().InjectTouchMove(1, {500, 300});
  Step();
  EXPECT_DOUBLE_EQ(map.zoom(), 17) << "twice as far apart: one level in";
  EXPECT_TRUE(Near(map.PositionAt({400, 300}), between));
  input().InjectTouchUp(1, {500, 300});
  Step();
  input().InjectTouchMove(0, {100, 100});
  Step();
  input().InjectTouchUp(0, {100, 100});
  Step();
  EXPECT_TRUE(Near(map.PositionAt({400, 300}), between)) << "the finger left after a pinch does not drag";
}

TEST_F(MapInputTest, PressesAndTheWheelOnOtherUserInterfaceElementsLeaveTheMapAlone) {
  Map& map = FullScreenMap();
  Graphic("Button", {100, 100}, {80, 40});
  LayOut();
  const GeoPosition centre = map.centre();
  Press({100, 100});
  Move({300, 300});
  Release({300, 300});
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
  EXPECT_DOUBLE_EQ(map.zoom(), 15);
}

}  // namespace
