// Buttons, sliders and scroll views: their values and responses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UITween.h"
#include "tests/support/UITest.h"

namespace {

using engine::Vector2;

using ControlsTest = promenade::testing::UITest;

TEST_F(ControlsTest, AButtonReportsPressAndReleaseAndClicksOnlyWhenReleasedOverIt) {
  auto& button = Graphic("Left", {100, 100}, {60, 60}).gameObject().AddComponent<engine::ui::Button>();
  std::vector<std::string> calls;
  button.onPress.AddListener([&] { calls.push_back("press"); });
  button.onRelease.AddListener([&] { calls.push_back("release"); });
  button.onClick.AddListener([&] { calls.push_back("click"); });

  Move({100, 100});
  Press({100, 100});
  EXPECT_TRUE(button.isPointerDown());
  Release({300, 300});  // released elsewhere: no click
  EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));

  calls.clear();
  Move({100, 100});
  Press({100, 100});
  // No pointer event follows here: disabling the button must itself end the press with a release,
  // and without a click.
  button.gameObject().SetActive(false);  // hidden while held
  EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));
  button.gameObject().SetActive(true);

  calls.clear();
  button.SetInteractable(false);
  Press({100, 100});
  Release({100, 100});
  EXPECT_EQ(calls, std::vector<std::string>{}) << "a button that is not interactable does nothing";
}

// The track spans x 300 to 500, so a pointer's x gives the normalized value as (x - 300) / 200.
// The listener is added before a test touches the slider, so the list records what the test
// causes, from code or from the pointer.
class SliderTest : public ControlsTest {
 protected:
  SliderTest() {
    // A 200-unit track centred at (400, 100) with a fill and a handle.
    auto& track = Graphic("Slider", {400, 100}, {200, 20});
    slider = &track.gameObject().AddComponent<engine::ui::Slider>();
    slider->fillRect = &Stretched("Fill", *track.rectTransform());
    auto& handleArea = Stretched("Handle Area", *track.rectTransform());
    auto& handle = Graphic("Handle", {0, 0}, {20, 20}, &handleArea);
    slider->handleRect = handle.rectTransform();
    slider->onValueChanged.AddListener([this](float value) { changes.push_back(value); });
  }
  engine::ui::Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, EveryChangeOfValueRunsTheResponseWhoeverMakesIt) {
  // The value still fits the new range, so nothing is reported; the list begins with 40.
  slider->SetMaxValue(95.5f);
  slider->SetValue(40);
  slider->SetValue(40);  // no change
  slider->SetValue(200);
  EXPECT_EQ(changes, (std::vector<float>{40, 95.5f})) << "values are clamped to the range";
  // 95.5 no longer fits and is clamped to 50, which is reported like any other change.
  slider->SetMaxValue(50);
  EXPECT_EQ(changes.back(), 50) << "a smaller range moves the value";

  changes.clear();
  // Runs from the current 50 to 0 in half a second; four steps of 0.125 seconds take off 12.5
  // each.
  engine::TweenEngine::Of(world)
      .To<float>([&] { return slider->value(); }, [&](float v) { slider->SetValue(v); }, 0, 0.5f, slider)
      .SetEase(engine::Ease::Linear);
  StepSeconds(0.5f, 0.125f);
  EXPECT_EQ(changes, (std::vector<float>{37.5f, 25, 12.5f, 0}));

  // The four entries from the tween stay the only ones, though the value moves.
  slider->SetValueWithoutNotify(10);
  EXPECT_EQ(changes.size(), 4u);
  EXPECT_FLOAT_EQ(slider->value(), 10);
}

TEST_F(SliderTest, PressingAndDraggingAlongTheTrackSetsTheValueAndMovesFillAndHandle) {
  slider->SetMinValue(0);
  slider->SetMaxValue(10);
  Move({350, 100});
  // The press alone already sets the value: (350 - 300) / 200 = 0.25 of a range of 10.
  Press({350, 100});  // a quarter along
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  Move({500, 100});  // dragging without a threshold, past the end
  EXPECT_FLOAT_EQ(slider->value(), 10);
  Move({450, 100});
  Release({450, 100});
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  EXPECT_EQ(changes, (std::vector<float>{2.5f, 10, 7.5f}));
  // The fill grows by its right anchor, which equals the normalized value; the handle stands at
  // 300 + 0.75 * 200 = 450.
  EXPECT_EQ(slider->fillRect->anchorMax(), Vector2(0.75f, 1));
  EXPECT_FLOAT_EQ(slider->handleRect->position().x, 450);

  slider->SetWholeNumbers(true);
  // 0.33 of 10 is 3.3, rounded to 3.
  slider->SetNormalizedValue(0.33f);
  EXPECT_FLOAT_EQ(slider->value(), 3);
}

// The content is 1000 wide in a viewport of 200, so 800 units are hidden. Pinned by its left edge,
// it has an anchored x from 0 on the first page to -800 on the last, and the normalized position
// is -x / 800.
class ScrollRectTest : public ControlsTest {
 protected:
  ScrollRectTest() {
    // A 200 x 100 viewport at (400, 300) over content five viewports wide.
    auto& view = Graphic("Carousel", {400, 300}, {200, 100});
    scroll = &view.gameObject().AddComponent<engine::ui::ScrollRect>();
    scroll->vertical = false;
    auto& content = Rect("Content", {0, 0}, {1000, 100}, view.rectTransform());
    content.SetAnchorMin({0, 0});
    content.SetAnchorMax({0, 1});
    content.SetPivot({0, 0.5f});
    content.SetSizeDelta({1000, 0});
    content.SetAnchoredPosition({0, 0});
    scroll->content = &content;
    scroll->onValueChanged.AddListener([this](Vector2 position) { changes.push_back(position.x); });
  }
  engine::ui::ScrollRect* scroll = nullptr;
  std::vector<float> changes;
};

TEST_F(ScrollRectTest, NormalizedPositionRunsFromTheFirstToTheLastPage) {
  Step(2);
  EXPECT_EQ(changes, std::vector<float>{}) << "nothing is reported before something changes";
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().x, -400);
  scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().x, -800);
  EXPECT_EQ(changes, (std::vector<float>{0.5f, 1}));

  changes.clear();
  // From 1 to 0.5 in two steps of 0.25 seconds: 0.75 at the first, 0.5 at the second.
  engine::ui::UITween::HorizontalNormalizedPosition(*scroll, 0.5f, 0.5f).SetEase(engine::Ease::Linear);
  EXPECT_TRUE(engine::TweenEngine::Of(world).IsTweening(*scroll));
  StepSeconds(0.5f, 0.25f);
  EXPECT_EQ(changes, (std::vector<float>{0.75f, 0.5f})) << "a tween's changes are reported too";
}

// A place's entry in a list that scrolls, touched on a phone screen of 2.625
// pixels a unit: a finger's wobble of a few units is a tap, not a scroll.
TEST_F(ScrollRectTest, OnADenseScreenAFingersWobbleTapsAndALongerMoveScrolls) {
  auto& scaler = canvas->gameObject().AddComponent<engine::ui::CanvasScaler>();
  scaler.uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ConstantPhysicalSize;
  auto& entry = Graphic("Entry", {100, 50}, {80, 80}, scroll->content.get()).gameObject().AddComponent<engine::ui::Button>();
  int taps = 0;
  entry.onClick.AddListener([&] { ++taps; });
  // In units, 15 pixels are 15 at ratio 1 but 5.7 at 2.625, under the threshold of 10; 60 pixels
  // are 22.9 and over it again.
  const struct {
    float ratio;
    float movedPixels;
    bool tapped;
  } cases[] = {{1, 15, false}, {2.625f, 15, true}, {2.625f, 60, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.movedPixels << " pixels at " << c.ratio);
    taps = 0;
    // Speed or offset left from the last case would carry the entry away from under the finger.
    scroll->StopMovement();
    scroll->content->SetAnchoredPosition({0, 0});
    // The same 800 x 600 units at every ratio.
    engine::Screen::Of(world).SetDevicePixelRatio(c.ratio);
    engine::Screen::Of(world).SetSize(static_cast<int>(800 * c.ratio), static_cast<int>(600 * c.ratio));
    Step();
    const Vector2 at = Vector2(400, 300) * c.ratio;  // the entry's centre, in pixels
    const Vector2 to = at - Vector2(c.movedPixels, 0);  // towards the next page
    input().InjectTouchDown(0, at);
    Step();
    for (int move = 1; move <= 5; ++move) {
      input().InjectTouchMove(0, at + (to - at) * (move / 5.0f));
      Step();
    }
    input().InjectTouchUp(0, to);
    Step();
    EXPECT_EQ(taps == 1, c.tapped);
    EXPECT_EQ(scroll->content->anchoredPosition().x != 0, !c.tapped) << "a scroll moves the list instead";
  }
}

TEST_F(ScrollRectTest, AFlingCoastsToAStopAndAnOverscrollSpringsBack) {
  // A quarter along, at x = -200, leaves room for the fling to the left to stop before the last
  // page.
  scroll->SetHorizontalNormalizedPosition(0.25f);
  changes.clear();
  Move({450, 300});
  Press({450, 300});
  for (float x = 440; x >= 380; x -= 20) {  // 20 units a frame to the left
    Move({x, 300});
  }
  EXPECT_TRUE(scroll->isDragging());
  // The content follows the pointer to the left, so the speed is negative while the normalized
  // position grows.
  EXPECT_LT(scroll->velocity().x, -300);
  Release({380, 300});
  float released = scroll->horizontalNormalizedPosition();
  Step();
  EXPECT_GT(scroll->horizontalNormalizedPosition(), released) << "it coasts on after the release";
  StepSeconds(5);
  // Compared exactly: the slowing must end in a full stop, not in an ever smaller speed.
  EXPECT_EQ(scroll->velocity(), Vector2(0));
  float rest = scroll->horizontalNormalizedPosition();
  // Short of 1, so the slowing ended the movement and not the last page.
  EXPECT_LT(rest, 1);
  EXPECT_EQ(changes.back(), rest);

  // Positive x lies outside the allowed 0 to -800, so the spring pulls the content back to 0.
  scroll->content->SetAnchoredPosition({150, 0});  // dragged past the first page
  StepSeconds(2);
  EXPECT_NEAR(scroll->content->anchoredPosition().x, 0, 0.5f);
  EXPECT_NEAR(changes.back(), 0, 1e-3);
}

// A panel's text in a window of 100 units over content four times as tall,
// scrolled as a phone's reading pane is: it stops dead at either end.
class ClampedScrollTest : public ControlsTest {
 protected:
  // Content of 400 in a window of 100 hides 300 units. Pinned by its top edge, it moves up as y
  // grows from 0 to 300, and the normalized position runs the other way, as 1 - y / 300.
  ClampedScrollTest() {
    auto& view = Graphic("Window", {400, 300}, {200, 100});  // y 250-350
    scroll = &view.gameObject().AddComponent<engine::ui::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;
    auto& content = Rect("Content", {0, 0}, {0, 400}, view.rectTransform());
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    content.SetAnchoredPosition({0, 0});
    scroll->content = &content;
    LayOut();
  }
  float top() const { return scroll->content->anchoredPosition().y; }  // 0: the top shown, 300: the bottom
  engine::ui::ScrollRect* scroll = nullptr;
};

TEST_F(ClampedScrollTest, TheWheelAndADragMoveTheContentNoFurtherThanItsEnds) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "it starts at the top";
  Move({400, 300});
  input().InjectWheel(1);  // towards what lies above the top
  Step();
  EXPECT_FLOAT_EQ(top(), 0);
  input().InjectWheel(-2);
  Step();
  EXPECT_FLOAT_EQ(top(), 2 * scroll->scrollSensitivity);
  input().InjectWheel(-20);
  Step();
  EXPECT_FLOAT_EQ(top(), 300);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);

  // A fling down far past the top: clamped on every frame, of the drag and of the coasting after it.
  Press({400, 260});
  // Both start at 300, the bottom end reached by the wheel, and then follow the extremes over each
  // move and frame.
  float lowest = top(), highest = top();
  // Down from 260 to -500 is 760 units, far more than the 300 there are, so the clamp is met at
  // the top; the way back up covers 1400.
  for (float y = 300; y >= -500; y -= 80) {
    Move({400, y});
    lowest = std::min(lowest, top());
    highest = std::max(highest, top());
  }
  for (float y = -500; y <= 900; y += 200) {
    Move({400, y});
    lowest = std::min(lowest, top());
    highest = std::max(highest, top());
  }
  Release({400, 900});
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    lowest = std::min(lowest, top());
    highest = std::max(highest, top());
  }
  // Equality shows two things: both ends were reached, and no frame went beyond them.
  EXPECT_FLOAT_EQ(lowest, 0);
  EXPECT_FLOAT_EQ(highest, 300);
  EXPECT_FLOAT_EQ(top(), 300) << "the fling upwards ends at the bottom end";
  EXPECT_EQ(scroll->velocity(), Vector2(0));
}

TEST_F(ClampedScrollTest, ADragThatStartsOnAButtonScrollsPastTheThresholdAndLetsGoOfTheButton) {
  auto& button = Graphic("Entry", {100, 350}, {160, 60}, scroll->content.get()).gameObject().AddComponent<engine::ui::Button>();
  std::vector<std::string> events;
  button.onPress.AddListener([&] { events.push_back("press"); });
  button.onRelease.AddListener([&] { events.push_back("release"); });
  button.onClick.AddListener([&] { events.push_back("click"); });
  // Each case is split into four equal moves. A total of 6 units never reaches the threshold. With
  // 40, the first move of 10 reaches it and starts the drag there, so the remaining 30 scroll the
  // content.
  const struct {
    float moved;  // units upwards, the threshold being 10
    std::vector<std::string> whileHeld, afterwards;
    float scrolled;  // by the drag, which follows the pointer from where it began
  } cases[] = {
      {6, {"press"}, {"press", "release", "click"}, 0},
      {40, {"press", "release"}, {"press", "release"}, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.moved << " units");
    events.clear();
    scroll->content->SetAnchoredPosition({0, 0});
    const Vector2 at(400, 300);  // the entry's centre
    Press(at);
    for (int move = 1; move <= 4; ++move) Move(at + Vector2(0, c.moved * move / 4));
    // For the longer move the release comes while the pointer is still down: the scroll view takes
    // over and the button lets go, so the later Release adds neither a release nor a click.
    EXPECT_EQ(events, c.whileHeld);
    EXPECT_FLOAT_EQ(top(), c.scrolled);
    Release(at + Vector2(0, c.moved));
    EXPECT_EQ(events, c.afterwards);
  }
}

}  // namespace
