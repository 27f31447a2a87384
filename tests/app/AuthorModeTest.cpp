// Author mode's pointer: the pan and tilt a click prints for a place on the screen.
#include "app/AuthorMode.h"

#include <gtest/gtest.h>

namespace {

using promenade::PanTilt;
using promenade::PanTiltUnder;

TEST(AuthorMode, GivesThePanAndTiltUnderThePointer) {
  struct Case {
    const char* what;
    PanTilt view;
    float fov;
    engine::Vector2 size, point;
    PanTilt expected;
  };
  const Case kCases[] = {
      {"the centre is where the view looks", {30, -10}, 60, {1280, 720}, {640, 360}, {30, -10}},
      {"the right edge, half the wide field away", {0, 0}, 90, {800, 800}, {800, 400}, {45, 0}},
      {"the top edge, half the field up", {0, 0}, 90, {800, 800}, {400, 800}, {0, 45}},
      {"a corner, where pan and tilt meet", {0, 0}, 90, {800, 800}, {0, 0}, {-45, -35.264f}},
      {"a wide screen widens the field across", {0, 0}, 90, {1600, 800}, {1600, 400}, {63.435f, 0}},
      {"past the back, the pan wraps", {170, 0}, 90, {800, 800}, {800, 400}, {-145, 0}},
      {"over the zenith, the pan turns round", {10, 80}, 40, {800, 800}, {400, 800}, {-170, 80}},
  };
  for (const Case& test : kCases) {
    const PanTilt at = PanTiltUnder(test.view, test.fov, test.size, test.point);
    EXPECT_NEAR(at.pan, test.expected.pan, 0.01f) << test.what;
    EXPECT_NEAR(at.tilt, test.expected.tilt, 0.01f) << test.what;
  }
}

TEST(AuthorMode, PrintsTheLocationLineAndTheTableCells) {
  EXPECT_EQ(promenade::LocationText({12.34f, -3.06f}), "\"location\": [12.3, -3.1]\n12.3,-3.1\n");
  EXPECT_EQ(promenade::LocationText({-0.04f, 0}), "\"location\": [0.0, 0.0]\n0.0,0.0\n");
}

}  // namespace
