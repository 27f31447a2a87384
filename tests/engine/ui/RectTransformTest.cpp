/*
 * Checks how a RectTransform turns anchors, pivot, size and anchored position into a rectangle and
 * a local position, and how it works back to the anchored position when it is moved or given
 * another parent. The rectangles mostly hang from the fixture's 400 by 300 parent, centred on the
 * origin, so expected values can be worked out from its edges at 200 and 150. Results are read
 * straight after the setters, with no layout call or frame in between.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "tests/support/WorldTest.h"

namespace {

using engine::Rect;
using engine::ui::RectTransform;
using engine::Vector2;
using engine::Vector3;

class RectTransformTest : public promenade::testing::WorldTest {
 protected:
  RectTransform& MakeRect(const std::string& name, engine::Transform* parent = nullptr) {
    return world.CreateGameObject(name, parent).AddComponent<RectTransform>();
  }
  // Built by a lambda so that the size is set before any test body runs. The base class is
  // constructed first, so the world it needs already exists.
  RectTransform& parent = [this]() -> RectTransform& {
    auto& rect = MakeRect("Parent");
    rect.SetSizeDelta({400, 300});  // its rectangle runs from (-200, -150) to (200, 150)
    return rect;
  }();
};

struct Placement {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  // Measured from the pivot, as x, y, width and height.
  Rect expectedRect;
  // Where the pivot lies in the parent's space.
  Vector2 expectedLocalPosition;
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
  // The size is the span between the anchors plus sizeDelta, and the rectangle starts at minus
  // pivot times size. For the top strip: 400 + 0 wide and 0 + 40 high, starting at (-0.5 * 400, -1
  // * 40), with the pivot on the middle of the parent's top edge at (0, 150).
  const Placement cases[] = {
      {"centred, default pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20}},
      {"lower-left corner, pivot at its own corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50}, {0, 0, 100, 50}, {-195, -145}},
      {"upper-right corner, pivot at its own corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 50}, {-100, -50, 100, 50}, {195, 145}},
      {"stretched with a 10-unit margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {-190, -140, 380, 280}, {0, 0}},
      {"top strip, full width, 40 high", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {-200, -40, 400, 40}, {0, 150}},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& rect = MakeRect(c.name, &parent);
    rect.SetAnchorMin(c.anchorMin);
    rect.SetAnchorMax(c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetSizeDelta(c.sizeDelta);
    rect.SetAnchoredPosition(c.anchoredPosition);
    EXPECT_EQ(rect.rect(), c.expectedRect);
    EXPECT_EQ(Vector2(rect.localPosition()), c.expectedLocalPosition);
  }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRectangleAndKeepTheirAnchoredPositions) {
  RectTransform& panel = MakeRect("Panel", &parent);
  panel.SetAnchorMin({0, 0});
  panel.SetAnchorMax({1, 1});
  panel.SetSizeDelta({0, 0});
  RectTransform& corner = MakeRect("Corner", &panel);
  corner.SetAnchorMin({1, 1});
  corner.SetAnchorMax({1, 1});
  corner.SetAnchoredPosition({-10, -10});

  parent.SetSizeDelta({600, 200});
  EXPECT_EQ(panel.rect().size(), Vector2(600, 200));
  EXPECT_EQ(corner.anchoredPosition(), Vector2(-10, -10));
  // The panel now reaches 300 to the right and 100 up from its centre, and the corner stays 10
  // inside both.
  EXPECT_EQ(Vector2(corner.localPosition()), Vector2(290, 90));
  EXPECT_EQ(Vector2(corner.position()), Vector2(290, 90));

  parent.SetPivot({0, 0});  // the parent's rectangle moves, its position does not
  // With the pivot at the lower-left corner the rectangle runs from (0, 0) to (600, 200), so the
  // corner lands at 600 - 10 and 200 - 10.
  EXPECT_EQ(Vector2(corner.position()), Vector2(590, 190));
}

TEST_F(RectTransformTest, LocalRotationAndScaleCarryTheCornersIntoTheWorld) {
  RectTransform& arrow = MakeRect("Arrow", &parent);
  arrow.SetSizeDelta({20, 10});
  arrow.SetLocalEulerAngles({0, 0, 90});
  parent.SetLocalScale(Vector3(2));
  auto corners = arrow.GetWorldCorners();
  // A quarter turn takes (-10, -5) to (5, -10); the parent's scale then makes it (10, -20).
  EXPECT_NEAR(corners[0].x, 10, 1e-4);  // the lower-left corner (-10, -5) turned a quarter and doubled
  EXPECT_NEAR(corners[0].y, -20, 1e-4);
}

TEST_F(RectTransformTest, AddingARectangleKeepsThePlacementAndMovingItMovesTheAnchoredPosition) {
  engine::GameObject& object = world.CreateGameObject("Label", &parent);
  object.transform().SetLocalPosition({30, 40, 5});
  auto& rect = object.AddComponent<RectTransform>();
  // The rectangle takes the place of the object's plain transform, so the transform must be asked
  // for again after adding it.
  EXPECT_EQ(&object.transform(), &rect);
  EXPECT_EQ(rect.localPosition(), Vector3(30, 40, 5));
  // Equal to the local position because the default anchors sit at the parent's centre, which is
  // also its pivot here.
  EXPECT_EQ(rect.anchoredPosition(), Vector2(30, 40));

  rect.SetPosition({-70, 0, 5});
  EXPECT_EQ(rect.anchoredPosition(), Vector2(-70, 0));
  Step(2);  // the replaced transform has left the frame loop
}

TEST_F(RectTransformTest, ReparentingKeepsTheLocalLayoutOrTheWorldPosition) {
  RectTransform& other = MakeRect("Other");
  other.SetSizeDelta({100, 100});
  other.SetLocalPosition({1000, 0, 0});
  RectTransform& entry = MakeRect("Entry", &parent);
  entry.SetAnchorMin({0, 1});
  entry.SetAnchorMax({0, 1});
  entry.SetAnchoredPosition({20, -20});

  entry.SetParent(&other, false);  // as a template copy is placed under its section
  EXPECT_EQ(entry.anchoredPosition(), Vector2(20, -20));
  // The other parent's upper-left corner is at (950, 50); 20 in and 20 down gives (970, 30).
  EXPECT_EQ(Vector2(entry.position()), Vector2(1000 - 50 + 20, 50 - 20));

  Vector3 before = entry.position();
  entry.SetParent(&parent, true);
  EXPECT_EQ(entry.position(), before);
  // The anchors still point to the upper-left corner, now at (-200, 150), so keeping (970, 30) in
  // the world takes an anchored position of (1170, -120).
  EXPECT_EQ(entry.anchoredPosition(), Vector2(before.x - (-200), before.y - 150));
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndParentEdgeInsets) {
  RectTransform& bar = MakeRect("Bar", &parent);
  bar.SetAnchorMin({0, 0.5f});
  bar.SetAnchorMax({1, 0.5f});
  bar.SetSizeDelta({0, 20});
  bar.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 250);
  EXPECT_FLOAT_EQ(bar.rect().width, 250);
  // The anchors already span 400, so a width of 250 needs a delta of 250 - 400.
  EXPECT_FLOAT_EQ(bar.sizeDelta().x, -150);

  RectTransform& item = MakeRect("Item", &parent);
  item.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 30, 60);
  EXPECT_FLOAT_EQ(item.rect().height, 60);
  EXPECT_FLOAT_EQ(item.localPosition().y + item.rect().yMax(), 150 - 30);  // its top edge 30 below the parent's
}

}  // namespace
