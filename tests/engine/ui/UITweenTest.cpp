/*
 * Runs the tween shortcuts for rectangles and canvas groups in fixed time steps and checks the
 * values they move. A shortcut takes a component, an end value and a duration, and starts from the
 * value found there. The world's tween engine is then asked, by component, whether it is still
 * being moved.
 */
#include "engine/ui/UITween.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "tests/support/UITest.h"

namespace {

using engine::TweenEngine;
using engine::Vector2;

class UITweenTest : public promenade::testing::UITest {};

TEST_F(UITweenTest, ShortcutsMoveTheirValueAndAreFoundByTheComponentTheyMove) {
  auto& view = Rect("View", {100, -300}, {200, 300});
  auto& group = view.gameObject().AddComponent<engine::ui::CanvasGroup>();
  struct Case {
    const char* name;
    // Kept as a function so that each tween starts only when its row is reached, after the one
    // before has ended.
    std::function<engine::Tween()> start;
    engine::Object* target;
    std::function<float()> value;
    float halfway, end;
  } cases[] = {
      {"slide up", [&] { return engine::ui::UITween::AnchoredPositionY(view, 0, 1); }, &view,
       [&] { return view.anchoredPosition().y; }, -150, 0},
      {"slide sideways", [&] { return engine::ui::UITween::AnchoredPositionX(view, 300, 1); }, &view,
       [&] { return view.anchoredPosition().x; }, 200, 300},
      {"grow", [&] { return engine::ui::UITween::Scale(view, 3, 1); }, &view, [&] { return view.localScale().z; }, 2, 3},
      {"fade out", [&] { return engine::ui::UITween::Alpha(group, 0, 1); }, &group, [&] { return group.alpha(); }, 0.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Linear easing makes the halfway value the plain mean: from -300 to 0 it is -150.
    c.start().SetEase(engine::Ease::Linear);
    EXPECT_TRUE(TweenEngine::Of(world).IsTweening(*c.target));
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(c.value(), c.halfway);
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(c.value(), c.end);
    EXPECT_FALSE(TweenEngine::Of(world).IsTweening(*c.target));
  }
  EXPECT_FLOAT_EQ(view.anchoredPosition().y, 0) << "a tween of one axis left the other where it was";
}

TEST_F(UITweenTest, ATweenEndsWithTheComponentItMoves) {
  auto& view = Rect("View", {0, 0}, {10, 10});
  auto& group = view.gameObject().AddComponent<engine::ui::CanvasGroup>();
  engine::ui::UITween::Alpha(group, 0, 1);
  // Destroyed before the first step, so the tween never gets to write to the group.
  world.DestroyImmediate(view.gameObject());
  Step(2, 0.5f);  // nothing to touch, nothing reported
  EXPECT_EQ(TweenEngine::Of(world).activeCount(), 0u);
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
