#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include "tests/support/WorldTest.h"

namespace {

class TweenTest : public promenade::testing::WorldTest {
 protected:
  engine::TweenEngine& tweens = engine::TweenEngine::Of(world);
  float value = 0;
  engine::Tween TweenValue(float end, float duration, engine::Object* target = nullptr) {
    return tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration, target);
  }
};

TEST_F(TweenTest, EasesOutAndCompletesOnceAtTheEndValue) {
  int completions = 0;
  TweenValue(10, 1.0f).OnComplete([&] { ++completions; });
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(value, 10 * 0.75f) << "ease-out-quad at half time";
  Step(1, 0.6f);
  EXPECT_FLOAT_EQ(value, 10);
  Step(3, 0.5f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, LinearEaseAndVectors) {
  engine::Vector2 position{0, 0};
  tweens.To<engine::Vector2>([&] { return position; }, [&](engine::Vector2 v) { position = v; }, {4, -2}, 2.0f)
      .SetEase(engine::Ease::Linear);
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(position.x, 1);
  EXPECT_FLOAT_EQ(position.y, -0.5f);
}

TEST_F(TweenTest, KillByTargetStopsWhereItIsOrJumpsToTheEnd) {
  engine::GameObject& a = world.CreateGameObject("A");
  int completions = 0;
  TweenValue(10, 1.0f, &a).SetEase(engine::Ease::Linear).OnComplete([&] { ++completions; });
  Step(1, 0.25f);
  EXPECT_TRUE(tweens.IsTweening(a));
  EXPECT_EQ(tweens.Kill(a), 1);
  EXPECT_FALSE(tweens.IsTweening(a));
  Step(1, 0.25f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_EQ(completions, 0);

  TweenValue(20, 1.0f, &a).OnComplete([&] { ++completions; });
  tweens.Kill(a, true);
  EXPECT_FLOAT_EQ(value, 20);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenOfADestroyedTargetStops) {
  engine::GameObject& a = world.CreateGameObject("A");
  TweenValue(10, 1.0f, &a);
  world.DestroyImmediate(a);
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(value, 0);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, AnExceptionInACompletionIsReported) {
  TweenValue(1, 0.1f).OnComplete([] { throw std::runtime_error("late"); });
  Step(1, 0.2f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "tween completion: late"));
}

}  // namespace
