// A banner that hides itself a while after each Show, through the view
// stack when it has one.
#include <gtest/gtest.h>

#include "src/ui/UIAutoHide.h"
#include "src/ui/UIDialog.h"
#include "src/ui/UIMain.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

class UIAutoHideTest : public testing::ViewTest {
 protected:
  UIAutoHideTest() : stack(world.CreateGameObject("UI").AddComponent<UIMain>()), banner(HiddenView<UIDialog>("Banner")) {
    banner.transitionDuration = 0.2f;
    auto& hiderObject = world.CreateGameObject("Hider", nullptr, false);
    hider = &hiderObject.AddComponent<UIAutoHide>();
    hider->_view = &banner;
    hider->hideAfter = 5;
    hiderObject.SetActive(true);
    Step();  // the stack starts
  }

  UIMain& stack;
  UIView& banner;
  UIAutoHide* hider = nullptr;
};

TEST_F(UIAutoHideTest, HidesTheViewAWhileAfterEachShow) {
  for (bool throughStack : {true, false}) {
    hider->_main = throughStack ? &stack : nullptr;
    stack.ShowView(&banner);
    StepSeconds(3);
    EXPECT_TRUE(banner.IsVisible());
    stack.ShowView(&banner);  // a second arrival: the banner stays its full time again
    StepSeconds(4.8f);
    EXPECT_TRUE(banner.IsVisible()) << "the wait starts again at each Show";
    StepSeconds(0.4f);
    EXPECT_FALSE(banner.IsVisible());
    EXPECT_EQ(stack.activeViews().size(), throughStack ? 0u : 2u)
        << "through the stack the view leaves its list, both entries";
    stack.HideAllActiveViews();
  }
}

}  // namespace
}  // namespace promenade
