/*
 * Resizes one parent through several shapes and measures the world corners of a fitted child after
 * each layout pass, so the result is judged by where the child ends up and not by its own
 * settings.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <gtest/gtest.h>

#include "tests/support/UITest.h"

namespace {

using engine::Vector2;

class AspectRatioFitterTest : public promenade::testing::UITest {};

// A 16:9 board in a landscape and in a portrait room, and after the room
// changes: the largest such rectangle inside, centred.
TEST_F(AspectRatioFitterTest, TheLargestRectangleOfItsShapeCentredInItsParent) {
  auto& room = Rect("Room", {400, 300}, {800, 300});
  auto& board = Rect("Board", {10, 10}, {50, 50}, &room);
  board.gameObject().AddComponent<engine::ui::AspectRatioFitter>().aspectRatio = 16.0f / 9;
  struct Case {
    Vector2 room;
    Vector2 board;
  };
  // A wide room limits the height, and the width follows: 300 * 16 / 9 = 533.333. A tall one
  // limits the width: 360 * 9 / 16 = 202.5.
  const Case cases[] = {{{800, 300}, {533.333f, 300}}, {{360, 600}, {360, 202.5f}}, {{160, 90}, {160, 90}}};
  for (const Case& c : cases) {
    room.SetSizeDelta(c.room);
    LayOut();
    const auto corners = board.GetWorldCorners();
    EXPECT_NEAR(corners[2].x - corners[0].x, c.board.x, 1e-2) << c.room.x << " x " << c.room.y;
    EXPECT_NEAR(corners[2].y - corners[0].y, c.board.y, 1e-2) << c.room.x << " x " << c.room.y;
    EXPECT_NEAR((corners[0].x + corners[2].x) / 2, 400, 1e-2);
    EXPECT_NEAR((corners[0].y + corners[2].y) / 2, 300, 1e-2);
  }
}

}  // namespace
