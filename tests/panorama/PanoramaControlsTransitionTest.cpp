/*
 * Tests when and how the view passes from mouse dragging back to the gyroscope. Input from the
 * mouse control starts a wait, after which the transition tweens the gyroscope's rotationDelta to
 * zero; the tests recognise a hand-back by asking the TweenEngine whether that control is being
 * tweened. Two times are in play, the ManualClock that serves as wall clock and the frame time
 * given to Step, and Run moves both by the same kTick.
 */
#include "src/panorama/PanoramaControlsTransition.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/tween/Tween.h"
#include "src/viewer/GyroControl.h"
#include "src/viewer/MouseControl.h"
#include "tests/viewer/ViewerTest.h"

namespace promenade {
namespace {

using tavrel::controls::GyroControl;
using tavrel::controls::MouseControl;

class PanoramaControlsTransitionTest : public testing::ViewerTest {
 protected:
  static constexpr double kTick = 0.1;  // seconds of wall clock and frame time per frame

  void SetUp() override {
    // The clock is installed before the components are made, so they never run on another one.
    world.SetClock(clock);
    Make();
  }
  // A panorama with both controls and the hand-over between them, started.
  void Make() {
    // Make can be called again within a test. The pointers then refer to the newest set, so state
    // of an earlier case does not enter the checks.
    engine::GameObject& object = MakePanorama().gameObject();
    gyro = &object.AddComponent<GyroControl>();
    mouse = &object.AddComponent<MouseControl>();
    transition = &world.CreateGameObject("Controls").AddComponent<PanoramaControlsTransition>();
    // Both controls are assigned before the Step that starts the transition.
    transition->_gyroControl = gyro;
    transition->_mouseControl = mouse;
    Step();
  }

  double Now() const { return std::chrono::duration<double>(clock->Now().time_since_epoch()).count(); }
  // Frames of kTick until the wall clock reads `until`, dragging after the
  // frames at the given times; the wall-clock times of the frames in which
  // a hand-back started.
  std::vector<double> Run(double until, const std::vector<double>& drags) {
    std::vector<double> started;
    bool wasEasing = false;
    // The small tolerance keeps rounding in the repeated additions of 0.1 from adding one more
    // frame.
    while (Now() < until - 1e-9) {
      // The clock moves before the Step, so the frame already sees the new time.
      clock->Advance(std::chrono::duration<double>(kTick));
      Step(1, static_cast<float>(kTick));
      const bool easing = engine::TweenEngine::Of(world).IsTweening(*gyro);
      // Only the change from idle to easing counts, so a tween lasting many frames gives one
      // entry.
      if (easing && !wasEasing) started.push_back(Now());
      wasEasing = easing;
      // Input is sent after the frame, so the transition can react in the next one at the
      // earliest. A drag is matched by time and must fall on a frame.
      for (double at : drags)
        if (std::abs(at - Now()) < 1e-9) mouse->OnInput(*mouse);
    }
    return started;
  }

  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  GyroControl* gyro = nullptr;
  MouseControl* mouse = nullptr;
  PanoramaControlsTransition* transition = nullptr;
};

TEST_F(PanoramaControlsTransitionTest, HandsTheViewBackOncePerPauseInDragging) {
  // A hand-back is due at the drag time plus the delay: with a delay of 1, drags at 0.5 and 3 give
  // 1.5 and 4. With no delay, a drag at 1 is seen one tick later, at 1.1.
  const struct {
    const char* name;
    float delay;
    std::vector<double> drags;
    std::vector<double> handBacks;
  } cases[] = {
      {"the wait restarts with each drag", 2, {0, 1.5}, {3.5}},
      {"no delay: the frame after the drag", 0, {1}, {1.1}},
      {"two pauses, two hand-backs", 1, {0.5, 3}, {1.5, 4}},
      {"never dragged", 2, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    transition->delayBeforeReset = c.delay;
    // The clock runs on from case to case, so the times in the table are shifted by the start of
    // each case.
    const double start = Now();
    std::vector<double> drags, expected;
    for (double at : c.drags) drags.push_back(start + at);
    for (double at : c.handBacks) expected.push_back(start + at);
    // The latest hand-back is due after 4 seconds; the rest of the 8 would reveal an extra one.
    const std::vector<double> started = Run(start + 8, drags);
    // Has to be an assertion that stops the test, because the loop below indexes both vectors.
    ASSERT_EQ(started.size(), expected.size());
    for (std::size_t i = 0; i < started.size(); ++i) EXPECT_NEAR(started[i], expected[i], 1e-6);
  }
}

TEST_F(PanoramaControlsTransitionTest, TheHandBackEasesTheGyroscopeOffsetOverTheResetDuration) {
  gyro->rotationDelta = {10, -40};
  transition->resetDuration = 0.5f;
  transition->delayBeforeReset = 0;
  mouse->OnInput(*mouse);
  EXPECT_TRUE(transition->shouldReset());
  // With no delay the easing starts in the first frame and is still short of its 0.5 seconds after
  // 0.3. The second Run brings the total to 0.6, which completes it.
  Run(Now() + 0.3, {});
  EXPECT_FALSE(transition->shouldReset());
  EXPECT_NE(gyro->rotationDelta, engine::Vector2(0, 0)) << "still easing";
  Run(Now() + 0.3, {});
  EXPECT_EQ(gyro->rotationDelta, engine::Vector2(0, 0));
}

TEST_F(PanoramaControlsTransitionTest, WallClockTimeWithoutFramesCountsTowardsTheDelay) {
  mouse->OnInput(*mouse);
  clock->Advance(std::chrono::seconds(5));  // the app was paused
  // The frame itself lasts only 0.1 seconds, so the hand-back can start here only because the wait
  // is measured on the wall clock.
  Step(1, static_cast<float>(kTick));
  EXPECT_TRUE(engine::TweenEngine::Of(world).IsTweening(*gyro));
}

TEST_F(PanoramaControlsTransitionTest, TheEditorLimitsHold) {
  // The setters clamp the delay to 0 to 10 and the duration to 0.1 to 5. The other tests write the
  // fields directly and so bypass these limits.
  transition->SetDelayBeforeReset(-1);
  EXPECT_EQ(transition->delayBeforeReset, 0);
  transition->SetDelayBeforeReset(11);
  EXPECT_EQ(transition->delayBeforeReset, 10);
  transition->SetResetDuration(0);
  EXPECT_EQ(transition->resetDuration, 0.1f);
  transition->SetResetDuration(6);
  EXPECT_EQ(transition->resetDuration, 5);
}

}  // namespace
}  // namespace promenade
