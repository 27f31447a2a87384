// The view stack: the list of views shown through it, the start view, and
// the order in which the views' responses run.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "src/ui/UIDialog.h"
#include "src/ui/UIMain.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

using testing::ViewTest;

// Gathers the lines of different views in one shared list, so a test can check the order in which
// views respond and not just that they did. Listed() gives the other half of the picture: the
// stack's own list, which can disagree with what is visible. Tests run Step() first, so the
// start-view handling is over before they act.
class UIMainTest : public ViewTest {
 protected:
  // View() runs here before responses is constructed, as members are built in declaration order.
  // That works because the listeners touch the list only later, when a view shows or hides.
  UIMainTest() : stack(world.CreateGameObject("UI").AddComponent<UIMain>()), a(View("A")), b(View("B")) {}

  UIView& View(const std::string& name) {
    auto& view = HiddenView<UIDialog>(name);
    // The name is captured by copy because the listener outlives the argument it came from.
    view._onBeforeShow.AddListener([this, name] { responses.push_back(name + " shows"); });
    view._onAfterHide.AddListener([this, name] { responses.push_back(name + " hides"); });
    return view;
  }
  std::vector<UIView*> Listed() const {
    std::vector<UIView*> listed;
    for (const auto& view : stack.activeViews()) listed.push_back(view.get());
    return listed;
  }
  // Empties the list as it returns it, so each check covers only what ran since the last call. A
  // bare call drops the lines of the setup.
  std::vector<std::string> Responses() { return std::exchange(responses, {}); }

  UIMain& stack;
  UIView& a;
  UIView& b;
  std::vector<std::string> responses;
};

using Views = std::vector<UIView*>;
using Lines = std::vector<std::string>;

TEST_F(UIMainTest, ShowsItsStartViewBeforeItsFirstFrameOrNothingWithoutOne) {
  Step();
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(Responses().empty());

  // The first UIMain has already passed its first frame without a start view, so a new one is
  // needed to see the start view shown.
  auto& other = world.CreateGameObject("Other UI").AddComponent<UIMain>();
  other._startView = &b;
  Step();
  EXPECT_TRUE(b.IsVisible());
  EXPECT_EQ(other.activeViews().size(), 1u);
  EXPECT_EQ(Responses(), Lines{"B shows"});
}

TEST_F(UIMainTest, ShowUniqueViewHidesTheListedViewsThenShowsItsOwn) {
  Step();
  stack.ShowView(&a);
  stack.ShowView(&b);
  Responses();
  stack.ShowUniqueView(&a);
  EXPECT_EQ(Responses(), (Lines{"A hides", "B hides", "A shows"})) << "a view already listed is hidden, then shown";
  EXPECT_EQ(Listed(), Views{&a});
  EXPECT_TRUE(a.IsVisible());
  EXPECT_FALSE(b.IsVisible());

  stack.ShowUniqueView(nullptr);
  EXPECT_EQ(Listed(), Views{&a}) << "an empty view changes nothing";
  EXPECT_TRUE(Responses().empty());
}

TEST_F(UIMainTest, AViewShownTwiceStandsTwiceAndIsHiddenOnceForEachEntry) {
  Step();
  stack.ShowView(&a);
  stack.ShowView(&a);
  EXPECT_EQ(Listed(), (Views{&a, &a}));
  // One call takes away one entry but hides the view itself, so the entry that remains stands for
  // a view no longer visible.
  stack.HideView(&a);
  EXPECT_FALSE(a.IsVisible());
  EXPECT_EQ(Listed(), Views{&a});
  Responses();
  // The remaining entry still gets its hide, and the response runs again although the view was
  // hidden already.
  stack.HideAllActiveViews();
  EXPECT_EQ(Responses(), Lines{"A hides"});
  EXPECT_TRUE(Listed().empty());
}

TEST_F(UIMainTest, ToggleViewListsTheViewWhileItIsShown) {
  Step();
  stack.ToggleView(&a);
  EXPECT_TRUE(a.IsVisible());
  EXPECT_EQ(Listed(), Views{&a});
  stack.ToggleView(&a);
  EXPECT_FALSE(a.IsVisible());
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(Responses(), (Lines{"A shows", "A hides"}));
}

TEST_F(UIMainTest, ViewsShownDirectlyAreHiddenButNeverListed) {
  Step();
  stack.ShowView(&b);
  // Show() on the view bypasses the stack, so hiding it through the stack has no entry to remove
  // and must leave b's alone.
  a.Show();
  EXPECT_EQ(Listed(), Views{&b});
  stack.HideView(&a);
  EXPECT_FALSE(a.IsVisible());
  EXPECT_EQ(Listed(), Views{&b});
  stack.ShowView(nullptr);
  stack.HideView(nullptr);
  stack.ToggleView(nullptr);
  EXPECT_EQ(Listed(), Views{&b});
}

TEST_F(UIMainTest, HidingAllSurvivesResponsesThatUseTheStackAndViewsThatAreGone) {
  Step();
  UIView& gone = View("Gone");
  stack.ShowView(&gone);
  stack.ShowView(&a);
  world.DestroyImmediate(gone.gameObject());
  // This response adds to the list while HideAllActiveViews is working through it. The call must
  // neither trip over the change nor hide b, which was not listed when it began.
  a._onAfterHide.AddListener([this] { stack.ShowView(&b); });
  Responses();
  stack.HideAllActiveViews();
  EXPECT_EQ(Responses(), (Lines{"A hides", "B shows"}));
  EXPECT_EQ(Listed(), Views{&b}) << "what a response shows meanwhile stays listed";
  EXPECT_TRUE(b.IsVisible());
}

}  // namespace
}  // namespace promenade
