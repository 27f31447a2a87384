/*
 * Checks that resting the pointer on an element clicks it after a set time, while a ring empties
 * to show the time left. The fixture puts the gaze and the hotspots' global actions on the
 * manager's object and hands the gaze a world-space ring with a filled image. Tests send enter and
 * exit to an instance, advance the clock with Step or StepSeconds, and read the image's fill and
 * the shared event list. The last test sends no pointer events itself and lets a gaze pointer find
 * the hotspot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/GazePointer.h"
#include "engine/ui/Image.h"
#include "engine/ui/EventHandlers.h"
#include "src/interactive/DirectionGlobalActions.h"
#include "src/interactive/DirectionInstance.h"
#include "src/interactive/DirectionManager.h"
#include "src/interactive/HotSpotGlobalActions.h"
#include "src/interactive/HotSpotInstance.h"
#include "src/interactive/TimedGaze.h"
#include "tests/interactive/InteractiveTest.h"

namespace {

using tavrel::hotspots::HotSpot;
using tavrel::plugins::TimedGaze;

// Something else on an instance that answers taps, as a content entry does.
class TapCounter : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  void OnPointerClick(engine::ui::PointerEventData&) override { ++taps; }
  int taps = 0;
};

class TimedGazeTest : public promenade::testing::InteractiveTest {
 protected:
  TimedGazeTest() {
    // Added before the gaze, which looks for its global actions when it starts; the step further
    // down gives it that start.
    hotspotActions = &manager.gameObject().AddComponent<tavrel::hotspots::HotSpotGlobalActions>();
    auto& ring = world.CreateGameObject("Ring");
    ring.AddComponent<engine::ui::Canvas>().renderMode = engine::ui::Canvas::RenderMode::WorldSpace;
    auto& front = world.CreateGameObject("Front", &ring.transform()).AddComponent<engine::ui::Image>();
    front.type = engine::ui::Image::Type::Filled;
    gaze = &manager.gameObject().AddComponent<TimedGaze>();
    gaze->gazeCircle = &ring;
    gaze->frontCircleImage = &front;
    Step();
    Record(hotspotActions->OnClick, "global click");
    Record(hotspot.OnClick, "click");
  }
  void Enter(tavrel::elements::InteractiveElementInstance& instance) { instance.OnPointerEnter(data); }
  float fill() const { return gaze->frontCircleImage->fillAmount(); }

  // Declaration order matters: hotspot is made from manager, and both must exist before the
  // constructor's body uses them.
  tavrel::hotspots::HotSpotManager& manager = MakeHotSpots(&Template("Marker"));
  HotSpot& hotspot = manager.Create(0, 0);
  tavrel::hotspots::HotSpotGlobalActions* hotspotActions;
  TimedGaze* gaze;
  engine::ui::PointerEventData data;
};

TEST_F(TimedGazeTest, TheRingStaysFullEmptiesOverItsTimeAndTheClickComesJustAfter) {
  auto& entry = hotspot.instance()->gameObject().AddComponent<TapCounter>();
  Enter(*hotspot.instance());
  EXPECT_TRUE(gaze->gazeCircle->activeSelf());
  EXPECT_FLOAT_EQ(fill(), 1);
  // Steps of 0.25 s: after n steps t = n / 4, and the ring shows 1 - (t - 0.1) / 2.
  const struct {
    int steps;
    float fill;
  } cases[] = {{1, 0.925f}, {3, 0.675f}, {4, 0.55f}, {8, 0.05f}};
  int done = 0;
  for (const auto& c : cases) {
    // The table counts steps from the beginning, so the loop advances by the difference: 1, 2, 1
    // and 4 steps.
    Step(c.steps - done, 0.25f);
    done = c.steps;
    EXPECT_NEAR(fill(), c.fill, 1e-4f) << "after " << c.steps << " steps";
    EXPECT_TRUE(events.empty());
  }
  Step(1, 0.25f);  // t = 2.25: 0.15 s past an empty ring, more than delayAfter
  EXPECT_EQ(events, (std::vector<std::string>{"global click:HotSpot 1", "click:HotSpot 1"}));
  EXPECT_EQ(entry.taps, 1) << "what answers a tap on the instance hears it once";
  EXPECT_FALSE(gaze->gazeCircle->activeSelf());
  EXPECT_FALSE(gaze->isStarted());
}

TEST_F(TimedGazeTest, LeavingCancelsTheRingAndComingBackStartsItFull) {
  Enter(*hotspot.instance());
  // At 2 s the ring is down to 0.05 and the click is at most a quarter second away. The four steps
  // after leaving reach 3 s, so a ring that kept running would have clicked by then.
  Step(8, 0.25f);
  hotspot.instance()->OnPointerExit(data);
  EXPECT_FALSE(gaze->gazeCircle->activeSelf());
  Step(4, 0.25f);
  EXPECT_TRUE(events.empty());
  Enter(*hotspot.instance());
  EXPECT_FLOAT_EQ(fill(), 1);
}

TEST_F(TimedGazeTest, AnArrowGazedAtIsClickedThroughTheDirectionActions) {
  auto& arrows = manager.gameObject().AddComponent<tavrel::directions::DirectionManager>();
  auto& arrowActions = manager.gameObject().AddComponent<tavrel::directions::DirectionGlobalActions>();
  arrows.SetDefaultPrefab(&Template("Arrow"));
  // The gaze finds its global actions when it starts: a fresh one for the arrows.
  world.DestroyImmediate(*gaze);
  gaze = &manager.gameObject().AddComponent<TimedGaze>();
  Step();
  auto& arrow = arrows.Create(90);
  Record(arrowActions.OnClick, "arrow click");
  Enter(*arrow.instance());
  // The ring is empty at 2.1 s and the first test shows the click has come by 2.25 s, so 2.5 s is
  // enough.
  StepSeconds(2.5f);
  EXPECT_EQ(events, std::vector<std::string>{"arrow click:Direction 1"});
}

TEST_F(TimedGazeTest, SwitchedOffTheGazeLeavesTheElementAlone) {
  Enter(*hotspot.instance());
  gaze->SetEnabled(false);
  EXPECT_FALSE(gaze->gazeCircle->activeSelf());
  // A new enter while switched off must not start the ring either, and 3 s would be long enough
  // for a click.
  Enter(*hotspot.instance());
  StepSeconds(3);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(gaze->gazeCircle->activeSelf());
}

// Hands-free: a pointer resting at the screen's centre, and the view turned
// onto the hotspot with no pointer input at all.
TEST_F(TimedGazeTest, TurningTheViewOntoAHotSpotUnderTheGazePointerClicksIt) {
  hotspot.SetPan(120);
  world.CreateGameObject("Gaze").AddComponent<engine::ui::GazePointer>();
  StepSeconds(3);
  EXPECT_TRUE(events.empty()) << "the view looks elsewhere";
  // The pointer stays where it is; turning the view brings the hotspot under it, and one step must
  // be enough for the gaze to start.
  hotspot.pano()->SetPan(120);
  Step();
  EXPECT_TRUE(gaze->isStarted());
  ASSERT_TRUE(gaze->gazeCircle->activeSelf());
  EXPECT_LT(glm::distance(gaze->gazeCircle->transform().position(), hotspot.instance()->transform().position()), 0.1f)
      << "the ring sits where the line of sight meets the hotspot";
  StepSeconds(2.3f);
  EXPECT_EQ(events, (std::vector<std::string>{"global click:HotSpot 1", "click:HotSpot 1"}));
}

}  // namespace
