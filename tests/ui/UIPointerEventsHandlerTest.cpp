// Hold-to-repeat through real pointer presses: the value each held frame
// reports, its bounds, and where a release puts it.
#include <gtest/gtest.h>

#include <vector>

#include "src/ui/UIPointerEventsHandler.h"
#include "tests/support/UITest.h"

namespace promenade {
namespace {

using engine::Vector2;
using testing::UITest;

// Drives the handler through injected pointer input on a real graphic, and keeps two records:
// events for presses and releases, held for the value reported on each held frame. Frames last a
// fixed 0.1 s, so a ramp of 10 per second moves by exactly one a frame.
class UIPointerEventsHandlerTest : public UITest {
 protected:
  static constexpr float kTick = 0.1f;
  static constexpr Vector2 kAt{400, 300};

  UIPointerEventsHandlerTest() : handler(Graphic("Zoom", kAt, {100, 100}).gameObject().AddComponent<UIPointerEventsHandler>()) {
    handler._onPointerDown.AddListener([this] { events.push_back(kDown); });
    handler._onPointerUp.AddListener([this] { events.push_back(kUp); });
    handler._onPointerHold.AddListener([this](float value) { held.push_back(value); });
    LayOut();
  }

  // The press frame is the hold's first frame.
  void Hold(int frames) {
    // Move and press are injected without a frame between them, so the first step handles both and
    // Hold(n) gives n reports.
    input().InjectPointerMove(kAt);
    input().InjectPointerDown(kAt);
    Step(frames, kTick);
  }
  void Let() {
    input().InjectPointerUp(kAt);
    Step(1, kTick);
  }

  // Press and release are stored as two numbers far from the tested values, which lets a plain
  // vector comparison check their order.
  static constexpr float kDown = -100, kUp = 100;
  UIPointerEventsHandler& handler;
  std::vector<float> events;
  std::vector<float> held;
};

void ExpectValues(const std::vector<float>& actual, const std::vector<float>& expected) {
  // The sizes must match before the loop reads both vectors by index.
  ASSERT_EQ(actual.size(), expected.size());
  // Adding up steps of 0.1f leaves rounding errors, so exact equality would be too strict.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "frame " << i;
}

TEST_F(UIPointerEventsHandlerTest, HeldFramesReportTheRampWithinItsBounds) {
  struct Case {
    const char* name;
    bool useValues;
    float step;
    bool useMin;
    float minValue;
    bool useMax;
    float maxValue;
    // With step 10 each frame adds 10 * 0.1 = 1, so the limit 5 is reached on the fifth frame and
    // repeated afterwards. With step -5 a frame takes off 0.5, reaching -1 on the second. A bound
    // whose flag is off has no effect: the falling case has maxValue 0 with useMax off.
    std::vector<float> reports;  // one a held frame, 0.1 s each
  } cases[] = {
      {"rising to the maximum", true, 10, false, 0, true, 5, {1, 2, 3, 4, 5, 5, 5}},
      {"falling to the minimum", true, -5, true, -1, false, 0, {-0.5f, -1, -1, -1}},
      {"without values", false, 10, false, 0, true, 5, {0, 0, 0}},
  };
  // All cases share one handler. Each can start from 0 only because the release before it put the
  // value back.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    handler.useValues = c.useValues;
    handler.step = c.step;
    handler.useMin = c.useMin;
    handler.minValue = c.minValue;
    handler.useMax = c.useMax;
    handler.maxValue = c.maxValue;
    held.clear();
    events.clear();
    Hold(static_cast<int>(c.reports.size()));
    Let();
    ExpectValues(held, c.reports);
    EXPECT_EQ(events, (std::vector<float>{kDown, kUp}));
    EXPECT_FLOAT_EQ(handler.Value(), 0) << "the release restores the start value";
    Step(3, kTick);
    EXPECT_EQ(held.size(), c.reports.size()) << "nothing is reported once released";
  }
}

TEST_F(UIPointerEventsHandlerTest, TheFirstHoldStartsAtZeroAndLaterOnesAtTheStartValue) {
  handler.useValues = true;
  handler.step = 10;
  // The first hold ignores this and counts 1, 2 from zero. The release then sets the value to 2,
  // from which the second hold goes on to 3, 4.
  handler.startValue = 2;
  Hold(2);
  ExpectValues(held, {1, 2});
  Let();
  EXPECT_FLOAT_EQ(handler.Value(), 2);
  held.clear();
  Hold(2);
  ExpectValues(held, {3, 4});
}

TEST_F(UIPointerEventsHandlerTest, WithoutValuesARampedValueIsNeverTouched) {
  handler.step = 10;
  // Any value other than 0 would do here: it would show up in Value() if the release restored it.
  handler.startValue = 7;
  Hold(2);
  Let();
  EXPECT_FLOAT_EQ(handler.Value(), 0) << "the start value is restored only with useValues";
}

}  // namespace
}  // namespace promenade
