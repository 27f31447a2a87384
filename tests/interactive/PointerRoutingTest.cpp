/*
 * Checks which listeners a pointer event on a hotspot's instance reaches, and in what order. The
 * fixture hooks listeners to a hotspot and to a set of global actions that append to one shared
 * list, so comparing that list checks order as well as presence. Events are handed straight to the
 * instance, with no pointer or ray cast involved. The other tests settle whose global actions
 * apply, the list's own or the shared ones, and what a destroying action does with the element it
 * is given.
 */
#include <gtest/gtest.h>

#include "engine/ui/PointerEventData.h"
#include "src/interactive/DestroyCurrentHotSpot.h"
#include "src/interactive/Direction.h"
#include "src/interactive/HotSpotGlobalActions.h"
#include "src/interactive/HotSpotInstance.h"
#include "tests/interactive/InteractiveTest.h"

namespace {

using tavrel::hotspots::HotSpot;
using tavrel::hotspots::HotSpotGlobalActions;
using Events = std::vector<std::string>;

class ElementRoutingTest : public promenade::testing::InteractiveTest {
 protected:
  // A hotspot "HotSpot 1" whose own and global click and exit events are recorded.
  HotSpot& Recorded(HotSpotGlobalActions& global) {
    HotSpot& hotspot = manager.Create(0, 0);
    // Global and own listeners write to the same list, so the order found there is the order of
    // firing, not the order of these calls.
    Record(global.OnPointerExit, "global exit");
    Record(global.OnClick, "global click");
    Record(hotspot.OnPointerExit, "exit");
    Record(hotspot.OnClick, "click");
    return hotspot;
  }
  void Click(HotSpot& hotspot) { hotspot.instance()->OnPointerClick(data); }

  tavrel::hotspots::HotSpotManager& manager = MakeHotSpots(&Template("Marker"));
  engine::ui::PointerEventData data;
};

TEST_F(ElementRoutingTest, AClickEndsTheHoverFirstAndReachesTheGlobalActionsFirst) {
  auto& global = manager.gameObject().AddComponent<HotSpotGlobalActions>();
  HotSpot& hotspot = Recorded(global);
  const struct {
    bool ignoreGlobalActions;
    Events expected;
  } cases[] = {
      {false, {"global exit:HotSpot 1", "exit:HotSpot 1", "global click:HotSpot 1", "click:HotSpot 1"}},
      {true, {"exit:HotSpot 1", "click:HotSpot 1"}},
  };
  for (const auto& c : cases) {
    hotspot.ignoreGlobalActions = c.ignoreGlobalActions;
    Click(hotspot);
    // The exchange hands over the recorded events and leaves the list empty, so the second case
    // does not see those of the first.
    EXPECT_EQ(std::exchange(events, {}), c.expected) << "ignoreGlobalActions " << c.ignoreGlobalActions;
  }
}

TEST_F(ElementRoutingTest, EventsAreDroppedWhileTheViewpointIsLocked) {
  auto& global = manager.gameObject().AddComponent<HotSpotGlobalActions>();
  HotSpot& hotspot = Recorded(global);
  Record(hotspot.OnPointerDown, "down");
  hotspot.pano()->locked = true;
  Click(hotspot);
  // Click and press are both dropped under the lock. The same press gets through after unlocking,
  // so it was the lock that kept the list empty.
  hotspot.instance()->OnPointerDown(data);
  EXPECT_EQ(events, Events{});
  hotspot.pano()->locked = false;
  hotspot.instance()->OnPointerDown(data);
  EXPECT_EQ(events, Events{"down:HotSpot 1"});
}

TEST_F(ElementRoutingTest, GlobalActionsOnTheManagersObjectAreItsOwnNeverTheSharedOnes) {
  auto& shared = world.CreateGameObject("Shared").AddComponent<HotSpotGlobalActions>();
  auto& owned = manager.gameObject().AddComponent<HotSpotGlobalActions>();
  EXPECT_TRUE(owned.hasOwner);
  EXPECT_EQ(manager.globalActions.get(), &owned);
  EXPECT_EQ(HotSpotGlobalActions::instance(world), &shared);
  // Shared actions exist here too, so this shows the list's own ones taking precedence.
  EXPECT_EQ(manager.Create(0, 0).instance()->globalActions(), &owned);

  owned.gameObject().SetActive(false);  // an owner's actions are not the shared ones
  EXPECT_EQ(HotSpotGlobalActions::instance(world), &shared);
  shared.gameObject().SetActive(false);
  EXPECT_EQ(HotSpotGlobalActions::instance(world), nullptr);
}

TEST_F(ElementRoutingTest, ListsWithoutGlobalActionsOfTheirOwnUseTheSharedOnes) {
  auto& shared = world.CreateGameObject("Shared").AddComponent<HotSpotGlobalActions>();
  HotSpot& hotspot = Recorded(shared);
  Click(hotspot);
  EXPECT_EQ(events, (Events{"global exit:HotSpot 1", "exit:HotSpot 1", "global click:HotSpot 1", "click:HotSpot 1"}));
}

TEST_F(ElementRoutingTest, DestroyCurrentHotSpotRemovesTheClickedHotSpotOnly) {
  auto& action = world.CreateGameObject("Actions").AddComponent<tavrel::actions::DestroyCurrentHotSpot>();
  HotSpot& hotspot = manager.Create(0, 0);
  hotspot.OnClick.AddListener([&](tavrel::elements::InteractiveElement* element) { action.Invoke(element); });
  // Taken before the click, because the click destroys the hotspot and the plain reference may not
  // be used afterwards, while this handle then tests false.
  engine::Ref<tavrel::hotspots::HotSpotInstance> instance = hotspot.instance();

  tavrel::directions::Direction arrow;
  action.Invoke(&arrow);
  action.Invoke();
  EXPECT_EQ(manager.Count(), 1) << "other elements and none reach the action as none";

  // No frame is stepped before the checks: hotspot and instance go during the click itself.
  instance->OnPointerClick(data);
  EXPECT_EQ(manager.Count(), 0);
  EXPECT_FALSE(instance);
}

}  // namespace
