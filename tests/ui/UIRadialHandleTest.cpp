// The knob handle led around its centre by drag events: the value of the
// swept angle, the handle's place and turn, the usable range and the jumps
// it ignores.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "src/ui/UIRadialHandle.h"
#include "tests/support/UITest.h"

namespace promenade {
namespace {

using engine::Vector2;
using testing::UITest;

// Fixture with one handle on a circle around a centre rectangle. Tests hand it drag events
// directly, without the pointer system, and `values` keeps what onValueChanged reports, in order.
class UIRadialHandleTest : public UITest {
 protected:
  static constexpr Vector2 kCentre{400, 300};
  static constexpr float kRadius = 100;
  static constexpr float kStartAngle = 30;     // degrees, where the handle stands
  static constexpr float kStartTurn = 15;      // degrees, the handle's own rotation

  UIRadialHandleTest() {
    auto& centre = Rect("Centre", kCentre, {10, 10});
    engine::ui::RectTransform& rect = Rect("Handle", At(0), {20, 20});
    rect.SetLocalEulerAngles({0, 0, kStartTurn});
    rect.gameObject().AddComponent<engine::ui::Image>();
    rect.gameObject().AddComponent<engine::ui::CanvasGroup>();
    handle = &rect.gameObject().AddComponent<UIRadialHandle>();
    handle->gravityCenter = &centre;
    handle->onValueChanged.AddListener([this](float value) { values.push_back(value); });
    // The centre and the listener are set before the first frame, so the handle starts with its
    // whole setup in place.
    LayOut();
    Step();
  }

  // The screen point on the circle at `degrees` counter-clockwise from the start.
  static Vector2 At(float degrees, float radius = kRadius) {
    // At(90) lies at 30 + 90 = 120 degrees on screen: cosine -0.5 and sine 0.866, so the point
    // (350, 386.6).
    const float radians = (kStartAngle + degrees) * engine::Mathf::Deg2Rad;
    return kCentre + Vector2(std::cos(radians), std::sin(radians)) * radius;
  }
  void DragTo(Vector2 position) {
    engine::ui::PointerEventData eventData;
    eventData.position = position;
    handle->OnDrag(eventData);
  }
  // Drags in steps of `step` degrees from the start up to `to`.
  void DragAround(float to, float step) {
    // The first drag is one step away from the start, not on it. The small margin keeps the last
    // step when the float sum drifts just above `to`. Steps must stay below 36 degrees, a tenth of
    // a turn, or the handle ignores them.
    for (float degrees = step; degrees <= to + 1e-3f; degrees += step) DragTo(At(degrees));
  }
  Vector2 HandlePosition() const {
    const engine::Vector3 position = handle->transform().position();
    return {position.x, position.y};
  }
  float HandleTurn() const { return handle->transform().eulerAngles().z; }

  UIRadialHandle* handle = nullptr;
  std::vector<float> values;
};

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-2f);
  EXPECT_NEAR(actual.y, expected.y, 1e-2f);
}

TEST_F(UIRadialHandleTest, AQuarterTurnGivesAQuarterOfTheRangeAndTurnsTheHandle) {
  ExpectNear(HandlePosition(), At(0));
  // Nine drags, 10 to 90 degrees, each reported once; 90 of 360 degrees on a range of 100 gives
  // 25.
  DragAround(90, 10);
  EXPECT_NEAR(handle->Value(), 25, 1e-3f);
  EXPECT_EQ(values.size(), 9u);
  EXPECT_NEAR(HandleTurn(), kStartTurn + 90, 1e-2f);
  ExpectNear(HandlePosition(), At(90));
  // A pointer only 30 from the centre: its angle alone counts, and going back from 90 to 80
  // degrees lowers the value to 22.2.
  DragTo(At(80, 30));
  ExpectNear(HandlePosition(), At(80));  // back on its circle
  EXPECT_NEAR(handle->Value(), 80 / 3.6f, 1e-3f);
}

TEST_F(UIRadialHandleTest, DragsBeyondTheEffectiveRangeAreIgnored) {
  handle->effectiveRange = 0.75f;
  // The usable range ends at 0.75 * 360 = 270 degrees. Steps of 20 reach 260 (value 72.2), then
  // 280 is beyond it and the handle stays.
  DragAround(350, 20);
  EXPECT_NEAR(handle->Value(), 75 * 260 / 270.0f, 1e-3f) << "the last drag within range was at 260 degrees";
  for (float value : values) EXPECT_LE(value, 75);
  ExpectNear(HandlePosition(), At(260));
}

TEST_F(UIRadialHandleTest, JumpsOfATenthOfATurnOrMoreAreIgnored) {
  DragTo(At(180));
  EXPECT_TRUE(values.empty()) << "the first drag must begin near the start angle";
  DragAround(350, 10);
  // Only 9 degrees past the last drag at 350, so it still counts as a small move.
  DragTo(At(359));
  const float beforeWrap = handle->Value();
  EXPECT_NEAR(beforeWrap, 359 / 3.6f, 1e-2f);
  // Two degrees further on the circle, yet the value would fall from 99.7 to about 0.3, so it
  // counts as a jump.
  DragTo(At(361));
  EXPECT_FLOAT_EQ(handle->Value(), beforeWrap) << "the value cannot wrap from its maximum to its minimum";
  ExpectNear(HandlePosition(), At(359));
  DragTo(kCentre);
  EXPECT_FLOAT_EQ(handle->Value(), beforeWrap) << "a pointer on the centre points nowhere";
}

TEST_F(UIRadialHandleTest, WritingTheValueReportsItAndLeavesTheHandle) {
  DragAround(40, 10);
  values.clear();
  // By angle, 60 would stand at 216 degrees; the handle stays at 40, where the last drag left it.
  handle->SetValue(60);
  EXPECT_EQ(values, std::vector<float>{60});
  EXPECT_FLOAT_EQ(handle->Value(), 60);
  ExpectNear(HandlePosition(), At(40));
  EXPECT_NEAR(HandleTurn(), kStartTurn + 40, 1e-2f);
}

}  // namespace
}  // namespace promenade
