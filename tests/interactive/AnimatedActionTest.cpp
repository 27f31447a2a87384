/*
 * Invokes animated actions on a hotspot, a panorama view or a plain transform and checks the value
 * after frames of known length. An action's fields are set first, then Invoke captures the target,
 * and the world's steps carry the value to its end. Invoke itself leaves an animated value where
 * it was; with animation off, or with no delay and no duration, it sets the end value at once. The
 * fixture's hotspot keeps its value between table cases, so the loops reset it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "src/interactive/HotSpotInstance.h"
#include "src/interactive/SetFov.h"
#include "src/interactive/SetHotSpotColor.h"
#include "src/interactive/SetHotSpotRotation.h"
#include "src/interactive/SetPanTilt.h"
#include "src/interactive/SetScale.h"
#include "src/interactive/SetTransformPosition.h"
#include "src/interactive/SetTransformRotation.h"
#include "tests/interactive/InteractiveTest.h"

namespace {

using namespace tavrel::actions;
using engine::Vector3;
using promenade::testing::ExpectNear;

class AnimatedActionTest : public promenade::testing::InteractiveTest {
 protected:
  // Puts the component on a new game object in the world, so several actions of one type can exist
  // side by side.
  template <class T>
  T& Action() {
    return world.CreateGameObject("Action").AddComponent<T>();
  }
  // The x scale of the hotspot after each of the frames.
  std::vector<float> ScalesOver(int frames, float deltaTime) {
    std::vector<float> scales;
    for (int i = 0; i < frames; ++i) {
      Step(1, deltaTime);
      scales.push_back(hotspot.scale().x);
    }
    return scales;
  }

  // Members are initialised in declaration order, so the manager must stay above the hotspot it
  // creates. MakeHotSpots steps once, so the list is started before Create runs.
  tavrel::hotspots::HotSpotManager& manager = MakeHotSpots(&Template("Marker"));
  tavrel::hotspots::HotSpot& hotspot = manager.Create(0, 0);
};

TEST_F(AnimatedActionTest, AScaleMovesAlongTheCurveAfterItsDelayAndLandsOnItsEnd) {
  // A duration of 0.25 s is four steps of 0.0625 s, so going from 1 to 2 adds 0.25 a step; the
  // fifth value shows that the end is held. A delay of 0.125 s puts two unchanged steps in front.
  const struct {
    float delay, duration;
    std::vector<float> expected;  // x scale after each 0.0625 s step
  } cases[] = {
      {0, 0.25f, {1.25f, 1.5f, 1.75f, 2, 2}},
      {0.125f, 0.25f, {1, 1, 1.25f, 1.5f, 1.75f, 2, 2}},
  };
  for (const auto& c : cases) {
    // The previous case left the scale at 2, which would make this case start on its own end
    // value.
    hotspot.SetScale({1, 1, 1});
    auto& grow = Action<SetScale>();
    grow.scale = {2, 2, 2};
    grow.delay = c.delay;
    grow.duration = c.duration;
    grow.Invoke(&hotspot);
    EXPECT_FLOAT_EQ(hotspot.scale().x, 1) << "the value first moves at the next step";
    std::vector<float> scales = ScalesOver(static_cast<int>(c.expected.size()), 0.0625f);
    for (std::size_t i = 0; i < scales.size(); ++i) EXPECT_NEAR(scales[i], c.expected[i], 1e-4f) << "delay " << c.delay << " step " << i;
    EXPECT_FALSE(grow.isStarted());
    // The instance's transform has to follow the value stored in the hotspot.
    ExpectNear(hotspot.instance()->transform().localScale(), {2, 2, 2});
  }
}

TEST_F(AnimatedActionTest, WithoutAnAnimationTheEndValueIsSetWithinInvoke) {
  const struct {
    bool animated;
    // Two separate ways to skip the animation: the flag is off although a duration is set, or the
    // flag is on with zero delay and duration.
    float delay, duration;
  } cases[] = {{false, 0, 0.2f}, {true, 0, 0}};
  for (const auto& c : cases) {
    hotspot.SetScale({1, 1, 1});
    auto& grow = Action<SetScale>();
    grow.scale = {3, 3, 3};
    grow.animated = c.animated;
    grow.delay = c.delay;
    grow.duration = c.duration;
    grow.Invoke(&hotspot);
    EXPECT_FLOAT_EQ(hotspot.scale().x, 3) << "animated " << c.animated;
    EXPECT_FALSE(grow.isStarted());
  }
}

TEST_F(AnimatedActionTest, AnExitStartedBeforeTheEnterEndsJumpsTheEnterToItsEndAndAnimatesFromThere) {
  auto& enter = Action<SetScale>();
  enter.scale = {1.2f, 1.2f, 1.2f};
  auto& exit = Action<SetScale>();
  exit.scale = {1, 1, 1};
  exit.duration = 0.25f;
  enter.Invoke(&hotspot);
  Step(1, 0.05f);
  exit.Invoke(&hotspot);
  // No frame passes between the exit's Invoke and this check, so the jump to 1.2 happens inside
  // Invoke. The exit then starts from 1.2: half of its 0.25 s gives 1.2 - 0.1 = 1.1.
  EXPECT_FLOAT_EQ(hotspot.scale().x, 1.2f);
  EXPECT_FALSE(enter.isStarted());
  Step(1, 0.125f);
  EXPECT_NEAR(hotspot.scale().x, 1.1f, 1e-4f);
  Step(1, 0.125f);
  EXPECT_FLOAT_EQ(hotspot.scale().x, 1);
}

TEST_F(AnimatedActionTest, ACurveBeyondItsEndsHoldsTheEndAndNeverGoesBelowTheStart) {
  auto& grow = Action<SetScale>();
  grow.scale = {2, 2, 2};
  grow.duration = 1;
  // The curve dips to -0.5 at 0.25 s and peaks at 1.5 at 0.5 s. Unlimited, the scale would be 0.5
  // and then 2.5; held between start and end it is 1 and then 2.
  grow.curve = engine::AnimationCurve({{0, 0, 0, 0}, {0.25f, -0.5f, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
  grow.Invoke(&hotspot);
  EXPECT_EQ(ScalesOver(4, 0.25f), (std::vector<float>{1, 2, 2, 2}));
}

TEST_F(AnimatedActionTest, TheViewTurnsTheShortWayRoundAndZooms) {
  tavrel::Pano& pano = *hotspot.pano();
  // From 350 to 10 the short way is 20 degrees forward through 360, so half way is 360, which
  // Repeat folds to 0. The long way would be at 180 by then.
  pano.SetPan(350);
  auto& turn = Action<SetPanTilt>();
  turn.pan = 10;
  turn.tilt = 20;
  turn.duration = 1;
  auto& zoom = Action<SetFov>();
  zoom.fov = 30;
  zoom.duration = 1;
  turn.Invoke(&hotspot);
  zoom.Invoke(&hotspot);
  Step(1, 0.5f);
  EXPECT_NEAR(engine::Mathf::Repeat(pano.pan(), 360), 0, 1e-3f);
  EXPECT_NEAR(pano.tilt(), 10, 1e-3f);
  EXPECT_NEAR(pano.fov(), 45, 1e-3f);
  Step(1, 0.5f);
  // Read without Repeat: the pan must end as 10, not as 370.
  EXPECT_NEAR(pano.pan(), 10, 1e-3f);
  EXPECT_NEAR(pano.fov(), 30, 1e-3f);
}

TEST_F(AnimatedActionTest, PositionAndRotationRunSideBySideOnOneTarget) {
  auto& target = world.CreateGameObject("Target").transform();
  target.SetLocalPosition({1, 0, 0});
  auto& move = Action<SetTransformPosition>();
  move.target = &target;
  // Makes toPosition an offset from the start: (1, 0, 0) plus (0, 1, 0) ends at (1, 1, 0).
  move.toIsDelta = true;
  move.toPosition = {0, 1, 0};
  move.duration = 0.5f;
  auto& turn = Action<SetTransformRotation>();
  turn.target = &target;
  turn.toRotation = {0, 90, 0};
  turn.duration = 0.5f;
  move.Invoke();
  turn.Invoke();
  // One step as long as both durations brings both actions to their ends. A quarter turn about y
  // takes forward from (0, 0, 1) to (1, 0, 0).
  Step(1, 0.5f);
  ExpectNear(target.localPosition(), {1, 1, 0});
  ExpectNear(target.forward(), {1, 0, 0});
}

TEST_F(AnimatedActionTest, AHotSpotColourChangesOnlyThatHotSpotsCopyOfTheSharedMaterial) {
  engine::Material& shared = world.Own(std::make_unique<engine::Material>(engine::Shader::Find("Unlit/Texture")));
  shared.SetColor(engine::Color{0, 0, 0, 1});
  // The second hotspot uses the same material, so it would turn red too if the action painted the
  // shared one.
  tavrel::hotspots::HotSpot& other = manager.Create(90, 0);
  for (auto* each : {&hotspot, &other})
    each->instance()->gameObject().AddComponent<engine::MeshRenderer>().SetSharedMaterial(&shared);
  auto& paint = Action<SetHotSpotColor>();
  paint.color = engine::Color{1, 0, 0, 1};
  paint.animated = false;
  paint.Invoke(&hotspot);
  // Asks the renderer for its current material at the time of the call, so a copy put in place by
  // the action is seen.
  auto colourOf = [](tavrel::hotspots::HotSpot& h) {
    return h.instance()->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color();
  };
  EXPECT_EQ(colourOf(hotspot), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(colourOf(other), (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(shared.color(), (engine::Color{0, 0, 0, 1}));
}

TEST_F(AnimatedActionTest, WithoutATargetNothingChanges) {
  auto& move = Action<SetTransformPosition>();
  move.toPosition = {5, 5, 5};
  auto& rotate = Action<SetHotSpotRotation>();
  rotate.animated = false;
  auto& paint = Action<SetHotSpotColor>();
  paint.animated = false;
  move.Invoke();
  rotate.Invoke(nullptr);
  paint.Invoke(&hotspot);  // its instance has no renderer
  // The move is still animated, so time has to pass before a move started by mistake could show.
  // The other two have animation off and would act within Invoke.
  StepSeconds(0.5f);
  EXPECT_EQ(hotspot.rotation(), engine::Quaternion::identity());
  // A missing target is passed over silently, without even a warning.
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
