/*
 * Feeds made-up pointer, wheel, key, touch and gyroscope events into a world's Input and checks
 * what it reports frame by frame. The tests inject events, call Step to begin the next frame, then
 * read the state, so an expectation placed before Step sees the earlier frame. The last test goes
 * one layer higher and sends SDL events through FeedSdlEvent, which converts window coordinates
 * before they reach the same Input.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public promenade::testing::WorldTest {
 protected:
  // Bound once to the world's Input, so the events injected and the state read belong to the world
  // that Step advances.
  Input& input = Input::Of(world);

  struct Buttons {
    bool held, down, up;
    bool operator==(const Buttons&) const = default;
  };
  // Order matters here: held, went down this frame, went up this frame, as in the struct.
  Buttons Primary() const { return {input.GetMouseButton(0), input.GetMouseButtonDown(0), input.GetMouseButtonUp(0)}; }
};

TEST_F(InputTest, InjectedPointerTakesEffectInTheNextFrame) {
  input.InjectPointerDown({100, 50});
  EXPECT_EQ(Primary(), (Buttons{false, false, false}));
  Step();
  EXPECT_EQ(input.mousePosition(), Vector2(100, 50));
  EXPECT_EQ(Primary(), (Buttons{true, true, false}));
  input.InjectPointerMove({130, 40});
  Step();
  EXPECT_EQ(Primary(), (Buttons{true, false, false}));
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.0f);  // 30 pixels x 0.1
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -1.0f);
  input.InjectPointerUp({130, 40});
  Step();
  EXPECT_EQ(Primary(), (Buttons{false, false, true}));
  // The release came at the position of the last move, so the pointer travelled nothing in this
  // frame.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
  Step();
  EXPECT_EQ(Primary(), (Buttons{false, false, false}));
  // A click within one frame is both pressed and released in it.
  input.InjectPointerDown({10, 10});
  input.InjectPointerUp({10, 10});
  Step();
  // Held is already false while down is true, so code that polls only the held state would miss
  // such a short click.
  EXPECT_EQ(Primary(), (Buttons{false, true, true}));
  EXPECT_FALSE(input.GetMouseButton(1));
  // Button 1 is a valid button that is not pressed, while 3 is outside the accepted range and
  // throws.
  EXPECT_THROW(input.GetMouseButton(3), std::out_of_range);
}

TEST_F(InputTest, WheelAndKeys) {
  input.InjectWheel(1);
  input.InjectWheel(2);
  input.InjectKeyDown("Escape");
  Step();
  // Notches within one frame add up: (1 + 2) x 0.3 = 0.9.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.9f);  // 0.3 a notch, away from the user positive
  // Key names match whatever their case.
  EXPECT_TRUE(input.GetKeyDown("escape"));
  EXPECT_TRUE(input.GetKey("ESCAPE"));
  input.InjectKeyUp("Escape");
  Step();
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_FALSE(input.GetKey("Escape"));
  EXPECT_TRUE(input.GetKeyUp("Escape"));
  EXPECT_THROW(input.GetAxis("Horizontal"), std::invalid_argument);
}

TEST_F(InputTest, TouchesHaveTheirPhasesAndTheFirstFingerDrivesThePointer) {
  EXPECT_FALSE(input.touchSupported());
  input.InjectTouchDown(7, {10, 20});
  Step();
  EXPECT_TRUE(input.touchSupported());
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Primary(), (Buttons{true, true, false}));
  input.InjectTouchDown(8, {100, 20});
  input.InjectTouchMove(7, {15, 25});
  Step();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // The movement since the last frame: (15 - 10, 25 - 20).
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(5, 5));
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(input.mousePosition(), Vector2(15, 25));  // the second finger does not move the pointer
  input.InjectTouchUp(7, {15, 25});
  Step();
  ASSERT_EQ(input.touchCount(), 2);  // a lifted finger is reported in the frame it lifts
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
  // Lifting finger 7 releases the pointer although finger 8 is still down; the remaining finger
  // does not take over.
  EXPECT_EQ(Primary(), (Buttons{false, false, true}));
  Step();
  ASSERT_EQ(input.touchCount(), 1);
  // GetTouch takes a position in the current list, not a finger id, so finger 8 moves from index 1
  // to index 0.
  EXPECT_EQ(input.GetTouch(0).fingerId, 8);
  EXPECT_THROW(input.GetTouch(1), std::out_of_range);
}

TEST_F(InputTest, GyroscopeIsUnsupportedUntilAnAttitudeArrives) {
  engine::Gyroscope& gyro = input.gyro();
  EXPECT_FALSE(gyro.supported());
  gyro.SetEnabled(true);
  // Enabling has no effect while unsupported and is not remembered, which is why it is asked for
  // again below.
  EXPECT_FALSE(gyro.enabled());
  const engine::Quaternion facingEast = engine::Quaternion::Euler(0, 90, 0);
  input.InjectGyroscopeAttitude(facingEast);
  // Support shows at once, without waiting for Step.
  EXPECT_TRUE(gyro.supported());
  gyro.SetEnabled(true);
  EXPECT_TRUE(gyro.enabled());
  Step();
  EXPECT_EQ(gyro.attitude(), facingEast);
  input.SetGyroscopeSupported(false);
  EXPECT_FALSE(gyro.enabled());
}

TEST_F(InputTest, SdlEventsArriveInDrawablePixelsFromTheBottomLeft) {
  // A window of 400 x 300 points drawn at twice the pixels.
  const engine::SdlViewport viewport{400, 300, 800, 600};
  auto feed = [&](auto fill) {
    // Zeroed first, so each filler sets only the fields its event needs.
    SDL_Event event{};
    fill(event);
    return engine::FeedSdlEvent(input, event, viewport);
  };
  EXPECT_TRUE(feed([](SDL_Event& e) {
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 0;  // the top row
  }));
  feed([](SDL_Event& e) {
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  });
  feed([](SDL_Event& e) {
    e.type = SDL_MOUSEBUTTONDOWN;  // made up by SDL from a touch: dropped
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_RIGHT;
  });
  feed([](SDL_Event& e) {
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_AC_BACK;
  });
  EXPECT_FALSE(feed([](SDL_Event& e) { e.type = SDL_WINDOWEVENT; }));
  Step();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  // x is 100 x 2 = 200. y is flipped by rows before scaling: (300 - 1 - 0) x 2 = 598, not 600.
  EXPECT_EQ(input.mousePosition(), Vector2(200, 598));
  EXPECT_FALSE(input.GetMouseButton(1));
  // The flipped direction reverses the sign, so one notch gives -0.3.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), -0.3f);
  EXPECT_TRUE(input.GetKeyDown("Escape"));  // Android's back key

  feed([](SDL_Event& e) {
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
  });
  Step();
  ASSERT_EQ(input.touchCount(), 1);
  // Finger coordinates are fractions of the window: 0.25 x 800 = 200 and (1 - 0.75) x 600 = 150.
  EXPECT_EQ(input.GetTouch(0).position, Vector2(200, 150));
}

}  // namespace
