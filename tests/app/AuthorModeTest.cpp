// Author mode: the pan and tilt a click prints for a place on the screen,
// and the place and view a reload of the tour keeps.
#include "app/AuthorMode.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "src/data/ContentVariable.h"
#include "src/viewer/CubeFacesPanoRenderer.h"
#include "tests/support/TourFolder.h"
#include "tests/viewer/ViewerTest.h"

namespace {

using promenade::PanTilt;
using promenade::PanTiltUnder;

// PanTiltUnder is a pure calculation from view, field, screen size and point, so this table needs
// no World and no window.
TEST(AuthorMode, GivesThePanAndTiltUnderThePointer) {
  struct Case {
    const char* what;
    PanTilt view;
    // The vertical field in degrees. The field across follows from the screen's shape, so the same
    // 90 gives different pans on a square and on a wide screen.
    float fov;
    engine::Vector2 size, point;
    PanTilt expected;
  };
  // Points count from the bottom left: y = 800 is the top edge. With a field of 90 the half height
  // is tan 45 = 1, so the corner ray is (-1, -1, 1): pan -45, tilt -atan(1/√2) = -35.264. At
  // 1600x800 the half width is 2, and atan 2 = 63.435. Pan stays within half a turn: 170 + 45 =
  // 215 becomes -145. Tilt 80 + 20 = 100 passes the zenith, so it reads 80 with the pan turned by
  // 180, 190 becoming -170.
  const Case kCases[] = {
      {"the centre is where the view looks", {30, -10}, 60, {1280, 720}, {640, 360}, {30, -10}},
      {"the right edge, half the wide field away", {0, 0}, 90, {800, 800}, {800, 400}, {45, 0}},
      {"the top edge, half the field up", {0, 0}, 90, {800, 800}, {400, 800}, {0, 45}},
      {"a corner, where pan and tilt meet", {0, 0}, 90, {800, 800}, {0, 0}, {-45, -35.264f}},
      {"a wide screen widens the field across", {0, 0}, 90, {1600, 800}, {1600, 400}, {63.435f, 0}},
      {"past the back, the pan wraps", {170, 0}, 90, {800, 800}, {800, 400}, {-145, 0}},
      {"over the zenith, the pan turns round", {10, 80}, 40, {800, 800}, {400, 800}, {-170, 80}},
  };
  for (const Case& test : kCases) {
    const PanTilt at = PanTiltUnder(test.view, test.fov, test.size, test.point);
    EXPECT_NEAR(at.pan, test.expected.pan, 0.01f) << test.what;
    EXPECT_NEAR(at.tilt, test.expected.tilt, 0.01f) << test.what;
  }
}

TEST(AuthorMode, PrintsTheLocationLineAndTheTableCells) {
  // One decimal, rounded: -3.06 gives -3.1. In the next case -0.04 rounds to zero and has to lose
  // its sign, where plain formatting would print -0.0.
  EXPECT_EQ(promenade::LocationText({12.34f, -3.06f}), "\"location\": [12.3, -3.1]\n12.3,-3.1\n");
  EXPECT_EQ(promenade::LocationText({-0.04f, 0}), "\"location\": [0.0, 0.0]\n0.0,0.0\n");
}

class AuthorReload : public promenade::testing::ViewerTest {
 protected:
  AuthorReload() {
    tour.Write("tour.json", R"({"name": "Two places", "startScene": "scenes/main.json"})");
    tour.Write("scenes/main.json", R"({"objects": []})");
    // The variable is written without a value, so a value found after the second opening can only
    // come from the restored place.
    tour.Write("assets/places.json", R"([{"$class": "ContentVariable", "$id": "current-poi"},
      {"$class": "Content", "$id": "gate", "type": "POI"}, {"$class": "Content", "$id": "hall", "type": "POI"}])");
  }
  // The tour opened into a World with a panorama in view, started.
  static tavrel::Pano& Open(engine::World& into, const std::filesystem::path& folder) {
    // ASSERT_TRUE returns without a value, so it cannot stand in a function that returns a
    // reference.
    EXPECT_TRUE(engine::AssetStore::Of(into).Open(folder));
    auto& pano = *into.CreateGameObject("Panorama")
                      .AddComponent<tavrel::renderers::CubeFacesPanoRenderer>()
                      .gameObject()
                      .GetComponent<tavrel::Pano>();
    into.Step(1.0f / 60);
    return pano;
  }
  promenade::testing::TourFolder tour;
};

// What the tour read again keeps: the place each variable held (found again
// by its id), the view, the audience.
TEST_F(AuthorReload, TheTourReadAgainKeepsThePlaceAndTheView) {
  tavrel::Pano& before = Open(world, tour.path());
  engine::AssetStore::Of(world).Find<promenade::ContentVariable>("current-poi")->SetValue(
      engine::Ref<promenade::Content>(engine::AssetStore::Of(world).Find<promenade::Content>("hall")));
  before.SetFov(50);
  before.LookAt(30, 10);
  promenade::Content::SetCurrentAudience(promenade::Content::Audience::CHILD);
  const promenade::Place place = promenade::CapturePlace(world);

  engine::World reread;
  tavrel::Pano& after = Open(reread, tour.path());
  // The place goes back only after the tour is open, since the variable and the panorama it sets
  // must exist by then.
  promenade::RestorePlace(reread, place);
  reread.Step(1.0f / 60);
  const auto* current = engine::AssetStore::Of(reread).Find<promenade::ContentVariable>("current-poi");
  ASSERT_TRUE(current->Value());
  EXPECT_EQ(current->Value()->name(), "hall");
  EXPECT_NEAR(after.localPan(), 30, 0.01);
  EXPECT_NEAR(after.tilt(), 10, 0.01);
  EXPECT_NEAR(after.fov(), 50, 0.01);
  EXPECT_EQ(promenade::Content::CurrentAudience(), promenade::Content::Audience::CHILD);
}

}  // namespace
