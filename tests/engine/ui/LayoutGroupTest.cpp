/*
 * Builds small lists and rows under layout groups and checks where their children end up. The
 * fixture holds a list with a vertical group; a test adds entries with chosen preferred, minimum
 * and flexible heights, calls LayOut, and then reads the resulting rectangles. Settings have to be
 * made before that call, since the expected numbers are those of the finished layout.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "tests/support/UITest.h"

namespace {

using engine::ui::LayoutElement;
using engine::ui::RectTransform;
using engine::Vector2;

class LayoutGroupTest : public promenade::testing::UITest {
 protected:
  LayoutGroupTest() {
    list.SetAnchorMin({0, 1});
    list.SetAnchorMax({0, 1});
    group.padding = {10, 10, 10, 10};
    group.spacing = 5;
    // Off, so that spare height goes only to entries with a flexible height.
    group.childForceExpandHeight = false;
  }

  // An entry left at the default -1 claims no spare room: A and C in the first test keep their
  // preferred heights while B grows.
  RectTransform& Entry(const char* name, float preferredHeight, float minHeight = -1, float flexibleHeight = -1) {
    auto& entry = Rect(name, {0, 0}, {30, 30}, &list);
    auto& element = entry.gameObject().AddComponent<LayoutElement>();
    element.SetPreferredHeight(preferredHeight);
    element.SetMinHeight(minHeight);
    element.SetFlexibleHeight(flexibleHeight);
    return entry;
  }
  // Distance from the list's top edge to the entry's top edge, and its height.
  std::pair<float, float> Placement(const RectTransform& entry) {
    // Both edges are taken in the list's own space. A rectangle is measured from its pivot, so
    // adding the local position gives the entry's top edge there, as long as the entry is neither
    // turned nor scaled.
    float listTop = list.rect().yMax();
    float entryTop = entry.localPosition().y + entry.rect().yMax();
    return {listTop - entryTop, entry.rect().height};
  }

  // Members are initialised in declaration order, so the list exists before the group is added to
  // it.
  RectTransform& list = Rect("List", {0, 0}, {200, 300});
  engine::ui::VerticalLayoutGroup& group = list.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
};

TEST_F(LayoutGroupTest, AColumnStacksPreferredSizesAndSharesWhatIsLeftByFlexibleSize) {
  auto& a = Entry("A", 50);
  auto& b = Entry("B", 80, -1, 1);
  auto& c = Entry("C", 40);
  LayOut();
  EXPECT_EQ(Placement(a), std::make_pair(10.0f, 50.0f));
  // 300 - padding 20 - spacing 10 - preferred 170 leaves 100 for the only flexible entry.
  EXPECT_EQ(Placement(b), std::make_pair(65.0f, 180.0f));
  // Padding 10 + A 50 + spacing 5 + B 180 + spacing 5 = 250.
  EXPECT_EQ(Placement(c), std::make_pair(250.0f, 40.0f));
  EXPECT_FLOAT_EQ(a.rect().width, 180) << "across the column the entries fill the padded width";
  EXPECT_FLOAT_EQ(group.preferredHeight(), 20 + 170 + 10);
}

TEST_F(LayoutGroupTest, TooLittleRoomShrinksEntriesFromPreferredTowardMinimum) {
  list.SetSizeDelta({200, 20 + 5 + 110});  // the minimums (80) and half of what preferred adds (60)
  auto& a = Entry("A", 60, 40);
  auto& b = Entry("B", 80, 40);
  LayOut();
  // The 110 units lie halfway between the minimums (80) and the preferred sizes (140), so A gets
  // 40 + 20 / 2 and B gets 40 + 40 / 2.
  EXPECT_FLOAT_EQ(Placement(a).second, 50);
  EXPECT_FLOAT_EQ(Placement(b).second, 60);
}

TEST_F(LayoutGroupTest, ContentSizeFitterGrowsTheListWithItsEntriesAndIgnoredEntriesStayPut) {
  auto& fitter = list.gameObject().AddComponent<engine::ui::ContentSizeFitter>();
  fitter.verticalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
  Entry("A", 50);
  Entry("B", 50);
  auto& badge = Entry("Badge", 500);
  badge.GetComponent<LayoutElement>()->ignoreLayout = true;
  Vector2 badgePosition = badge.anchoredPosition();
  LayOut();
  // The ignored badge adds neither its 500 units nor a spacing.
  EXPECT_FLOAT_EQ(list.rect().height, 10 + 50 + 5 + 50 + 10);
  EXPECT_EQ(badge.anchoredPosition(), badgePosition);

  Entry("C", 50);
  LayOut();
  EXPECT_FLOAT_EQ(list.rect().height, 10 + 50 + 5 + 50 + 5 + 50 + 10);
}

TEST_F(LayoutGroupTest, ARowThatDoesNotControlSizesAlignsItsChildren) {
  auto& row = Rect("Row", {400, 100}, {300, 100});
  auto& horizontal = row.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
  horizontal.childControlWidth = horizontal.childControlHeight = false;
  horizontal.childForceExpandWidth = horizontal.childForceExpandHeight = false;
  horizontal.childAlignment = engine::ui::TextAnchor::MiddleCenter;
  horizontal.spacing = 10;
  auto& left = Rect("Left", {0, 0}, {40, 20}, &row);
  auto& right = Rect("Right", {0, 0}, {60, 40}, &row);
  LayOut();
  // 110 units of content centred in 300: from -55 to 55 around the row's centre.
  EXPECT_FLOAT_EQ(left.localPosition().x + left.rect().x, -55);
  // That leaves 95 on either side: the content starts at -150 + 95 and ends at 150 - 95.
  EXPECT_FLOAT_EQ(right.localPosition().x + right.rect().xMax(), 55);
  EXPECT_FLOAT_EQ(left.localPosition().y, 0);
  EXPECT_EQ(right.rect().size(), Vector2(60, 40));
}

}  // namespace
