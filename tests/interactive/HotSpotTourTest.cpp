/*
 * Loads a tour from a fixture folder and checks that the hotspots, actions and arrows described in
 * its data come alive in the scene. The fixture's constructor opens the tour, loads the start
 * scene and steps once; the tests then turn the view, inject pointer input and look at the events
 * and positions that follow. A separate test at the end checks the names under which tour data
 * finds its classes.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/reflect/Reflect.h"
#include "src/interactive/DirectionInstance.h"
#include "src/interactive/DirectionManager.h"
#include "src/interactive/HotSpotInstance.h"
#include "tests/interactive/InteractiveTest.h"
#include "tests/support/TourFolder.h"

namespace {

using Events = std::vector<std::string>;

// The fixture tour: a panorama whose hotspot list and arrow list come from
// tour data, with templates a pointer ray hits.
class HotSpotTourTest : public promenade::testing::InteractiveTest {
 protected:
  // The order matters: the start scene's name is known after Open, and the manager is looked up
  // after the step that starts the scene. A constructor cannot use ASSERT, so the tests check the
  // manager pointer themselves before using it.
  HotSpotTourTest() {
    engine::AssetStore& store = engine::AssetStore::Of(world);
    EXPECT_TRUE(store.Open(promenade::testing::TourFolder::Fixture("hotspots")));
    store.LoadScene(store.tour().startScene);
    EXPECT_EQ(store.problems(), engine::Problems{});
    Step();
    manager = world.FindObjectOfType<tavrel::hotspots::HotSpotManager>();
  }
  // Moves, presses and releases in separate frames, so that the hit element is known before the
  // press and the release is seen as a change.
  void Click(engine::Vector2 at) {
    input.InjectPointerMove(at);
    Step();
    input.InjectPointerDown(at);
    Step();
    input.InjectPointerUp(at);
    Step();
  }

  tavrel::hotspots::HotSpotManager* manager = nullptr;
};

TEST_F(HotSpotTourTest, ListedHotSpotsGetInstancesAndAClickOnOneReachesIt) {
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->Count(), 2);
  tavrel::hotspots::HotSpot& ahead = *(*manager)[0];
  tavrel::hotspots::HotSpot& right = *(*manager)[1];
  EXPECT_EQ(ahead.title(), "Ahead");
  ASSERT_NE(ahead.instance(), nullptr);
  EXPECT_EQ(ahead.instance()->gameObject().name(), "Ahead");
  EXPECT_FLOAT_EQ(right.tilt(), 10);
  EXPECT_TRUE(right.ignoreGlobalActions);
  ASSERT_NE(manager->globalActions, nullptr) << "the global actions beside the list are its own";

  // The listeners have to be in place before the click. Both hotspots use the same tag, and the
  // recorded title tells them apart.
  Record(manager->globalActions->OnClick, "global click");
  Record(ahead.OnClick, "click");
  Record(right.OnClick, "click");
  Click(center());
  // Comparing the whole list fixes the order, global action first, and shows that the hotspot on
  // the right got nothing.
  EXPECT_EQ(events, (Events{"global click:Ahead", "click:Ahead"}));
}

TEST_F(HotSpotTourTest, AnActionNamedInTourDataGetsTheClickedHotSpot) {
  ASSERT_NE(manager, nullptr);
  // Held as a Ref because the click destroys the instance.
  engine::Ref<tavrel::hotspots::HotSpotInstance> right = (*manager)[1]->instance();
  // Brings the right hotspot, at pan 90 and tilt 10, to the middle of the screen, where the click
  // lands.
  manager->pano()->LookAt(90, 10);
  Click(center());
  EXPECT_FALSE(right) << "DestroyCurrentHotSpot removed it";
  ASSERT_EQ(manager->Count(), 1);
  EXPECT_EQ((*manager)[0]->title(), "Ahead");
}

TEST_F(HotSpotTourTest, ArrowsFloatAheadOfTheViewerAndFollowTheView) {
  auto* arrows = world.FindObjectOfType<tavrel::directions::DirectionManager>();
  ASSERT_NE(arrows, nullptr);
  ASSERT_EQ(arrows->Count(), 1);
  tavrel::directions::Direction& back = *(*arrows)[0];
  ASSERT_NE(back.instance(), nullptr);
  EXPECT_EQ(back.instance()->gameObject().name(), "Back");
  // A reference is enough, as the ring is moved in place when the view turns. It floats 3 ahead
  // and 1 below; at pan 90 ahead is +x, so (0, -1, 3) becomes (3, -1, 0).
  const engine::Transform& ring = *arrows->container();
  promenade::testing::ExpectNear(ring.localPosition(), {0, -1, 3});
  // Towards pan 180 on the cube, (0, 0, -5), from the ring's centre (0, -1, 3).
  promenade::testing::ExpectNear(back.instance()->transform().localPosition(), glm::normalize(engine::Vector3(0, 1, -8)));

  arrows->pano()->SetPan(90);
  promenade::testing::ExpectNear(ring.localPosition(), {3, -1, 0});
  // The start values differ from the expected 180 and 0, so outputs left untouched would fail the
  // test.
  float pan = 0, tilt = 1;
  // The arrow's own pan stays 180 although the view has turned to 90.
  back.GetPanTilt(pan, tilt);
  EXPECT_EQ(pan, 180);
  EXPECT_EQ(tilt, 0);
}

}  // namespace

namespace {

TEST(InteractiveTourClasses, ActionsTooltipsGazeAndRigsGoByTheirTourNames) {
  using engine::reflect::Registry;
  // The base classes are looked up by name too, and without them the comparisons below would have
  // nothing to refer to.
  const engine::reflect::ClassInfo* action = Registry::Instance().Find("InteractiveElementAction");
  const engine::reflect::ClassInfo* plugin = Registry::Instance().Find("Plugin");
  ASSERT_NE(action, nullptr);
  ASSERT_NE(plugin, nullptr);
  const struct {
    const char* name;
    const engine::reflect::ClassInfo* base;
  } cases[] = {
      {"actions.SetPanTilt", action},   {"actions.SetFov", action},       {"SetScale", action},
      {"SetTransformPosition", action}, {"SetTransformRotation", action}, {"SetHotSpotColor", action},
      {"SetHotSpotRotation", action},   {"ShowTooltip", action},          {"ShowTextMeshTooltip", action},
      {"ShowTooltipMultiCamera", action}, {"TimedGaze", plugin},          {"MultiCamera", plugin},
      {"OrthographicCameras", plugin},
  };
  for (const auto& c : cases) {
    const engine::reflect::ClassInfo* found = Registry::Instance().Find(c.name);
    // Find gives null for an unknown name, so this has to stop the test before the class is used.
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_TRUE(found->IsA(*c.base)) << c.name;
  }
  // For these two just the name is checked, not the base class.
  EXPECT_NE(Registry::Instance().Find("TextMesh"), nullptr);
  EXPECT_NE(Registry::Instance().Find("GazePointer"), nullptr);
}

}  // namespace
