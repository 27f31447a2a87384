// Views shown and hidden by a fade or a slide: the order of the responses and
// the visible flag, the fading group's switches, the slide's target positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "src/ui/UIDialog.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

using engine::Vector2;
using testing::ViewTest;

// Fixture that turns a view's responses into readable notes, so a test can compare their order and
// what each one saw in a single list.
class UIViewTest : public ViewTest {
 protected:
  // Notes each response with the visible flag and the alpha it sees.
  void Record(UIView& view, engine::ui::CanvasGroup& group) {
    // The listeners keep `view` and `group` by reference, so both must stay alive for as long as
    // the responses can run.
    view._onBeforeShow.AddListener([&] { Note("before show", view, group); });
    view._onAfterHide.AddListener([&] { Note("after hide", view, group); });
  }
  void Note(const std::string& what, const UIView& view, const engine::ui::CanvasGroup& group) {
    // Alpha is noted only at its exact ends. A note without an alpha part therefore means the
    // response ran in the middle of a fade.
    notes.push_back(what + (view.IsVisible() ? ", visible" : ", hidden") + (group.alpha() == 0 ? ", alpha 0" : "") +
                    (group.alpha() == 1 ? ", alpha 1" : ""));
  }

  std::vector<std::string> notes;
};

TEST_F(UIViewTest, AFadeSwitchesInputAtOnceAndRunsTheResponsesAroundTheFlag) {
  auto& view = HiddenView<UIDialog>("Dialog");
  auto& group = *view.GetComponent<engine::ui::CanvasGroup>();
  Record(view, group);
  Step();
  EXPECT_FALSE(view.IsVisible());
  EXPECT_EQ(group.alpha(), 0) << "creation leaves the scene's layout alone";

  view.Show();
  EXPECT_TRUE(view.IsVisible());
  EXPECT_TRUE(group.interactable());
  EXPECT_TRUE(group.blocksRaycasts());
  // The default duration has to fall between the two waits: alpha is still strictly between 0 and
  // 1 after 0.5 s, and has arrived at 1 after 0.8 s in all.
  StepSeconds(0.5f);
  EXPECT_GT(group.alpha(), 0);
  EXPECT_LT(group.alpha(), 1);
  StepSeconds(0.3f);
  EXPECT_EQ(group.alpha(), 1);

  view.Hide();
  EXPECT_FALSE(group.interactable()) << "a view fading out stops taking input at once";
  EXPECT_FALSE(group.blocksRaycasts());
  StepSeconds(0.8f);
  EXPECT_EQ(group.alpha(), 0);
  EXPECT_EQ(notes, (std::vector<std::string>{"before show, hidden, alpha 0", "after hide, hidden, alpha 1"}))
      << "the show response sees the old flag; the hide response runs before the fade has begun";
}

// Six calls give six notes: a repeated Show or Hide runs its response again. Toggle alone reads
// the flag, so after two Hides the first Toggle shows and the second hides. No frame passes after
// the second Show, so no fade has moved alpha and the later notes all see 1.
TEST_F(UIViewTest, ShowAndHideDoNotLookAtTheCurrentState) {
  auto& view = HiddenView<UIDialog>("Dialog");
  auto& group = *view.GetComponent<engine::ui::CanvasGroup>();
  view.transitionDuration = 0.25f;
  Record(view, group);
  Step();
  view.Show();
  StepSeconds(0.3f);
  view.Show();
  view.Hide();
  view.Hide();
  view.Toggle();
  view.Toggle();
  EXPECT_EQ(notes, (std::vector<std::string>{"before show, hidden, alpha 0", "before show, visible, alpha 1",
                                             "after hide, hidden, alpha 1", "after hide, hidden, alpha 1",
                                             "before show, hidden, alpha 1", "after hide, hidden, alpha 1"}));
}

TEST_F(UIViewTest, AFadingOutViewTakesNoClickWhileItIsStillVisible) {
  auto& view = HiddenView<UIDialog>("Dialog");
  auto& button = Graphic("Button", {400, 300}, {200, 80}, &view.transform()).gameObject().AddComponent<engine::ui::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  Step();
  view.Show();
  StepSeconds(0.8f);
  // A first click on the fully shown view proves that the button can be hit there, which gives the
  // refused click below its meaning.
  Click({400, 300});
  ASSERT_EQ(clicks, 1);

  view.Hide();
  Click({400, 300});
  EXPECT_EQ(clicks, 1);
  // Alpha above one half shows the click came early in the fade: the group's switches refused it,
  // not the end of the fade.
  EXPECT_GT(view.GetComponent<engine::ui::CanvasGroup>()->alpha(), 0.5f);
}

// One slide: its direction and the anchored positions of the view when hidden and when shown.
struct SlideCase {
  Direction direction;
  Vector2 hidden;
  Vector2 shown;
};

// Joins the view fixture with gtest's parameter interface, so that the test below runs once per
// SlideCase.
class UIViewSlideTest : public UIViewTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(UIViewSlideTest, ASlideMovesTheViewByItsOwnSizeOnOneAxis) {
  const SlideCase& slide = GetParam();
  auto& rect = Rect("Drawer", slide.hidden, {400, 300});
  auto& view = rect.gameObject().AddComponent<UIDialog>();
  auto& group = rect.gameObject().AddComponent<engine::ui::CanvasGroup>();
  view.transitionType = UIView::Transition::SLIDE;
  view.slideDirection = slide.direction;
  Step();

  view.Show();
  // Checked before the slide has ended, when a drift on the other axis would show.
  StepSeconds(0.3f);
  const bool vertical = slide.direction == Direction::UP || slide.direction == Direction::DOWN;
  EXPECT_EQ(vertical ? rect.anchoredPosition().x : rect.anchoredPosition().y,
            vertical ? slide.hidden.x : slide.hidden.y) << "the other axis keeps its value";
  StepSeconds(0.5f);
  EXPECT_EQ(rect.anchoredPosition(), slide.shown);

  view.Hide();
  StepSeconds(0.8f);
  EXPECT_EQ(rect.anchoredPosition(), slide.hidden);
  // The group was added with its default state and the view was both shown and hidden, so even a
  // passing switch by either call would have to be undone to go unseen here.
  EXPECT_EQ(group.alpha(), 1) << "a slide leaves the fading group alone";
  EXPECT_TRUE(group.interactable());
  EXPECT_TRUE(group.blocksRaycasts());
}

// The rectangle is 400 by 300, so vertical slides travel 300 and horizontal ones 400, towards the
// named direction. UP goes from y -300 to 0, LEFT from x 1000 to 600.
INSTANTIATE_TEST_SUITE_P(Directions, UIViewSlideTest,
                         ::testing::Values(SlideCase{Direction::UP, {400, -300}, {400, 0}},
                                           SlideCase{Direction::DOWN, {400, 900}, {400, 600}},
                                           SlideCase{Direction::LEFT, {1000, 300}, {600, 300}},
                                           SlideCase{Direction::RIGHT, {-200, 300}, {200, 300}}));

// Three causes in turn: no rectangle, no fading group, and an object that was never active. In
// each case the flag or the response still follows the call, and only the motion is missing. The
// errors are compared as one ordered list, so a case added here must add its lines at the same
// place.
TEST_F(UIViewTest, AViewThatCannotRunItsTransitionIsReported) {
  auto& plain = world.CreateGameObject("Plain");
  auto& view = plain.AddComponent<UIDialog>();
  view.transitionType = UIView::Transition::SLIDE;
  view.Show();
  EXPECT_TRUE(view.IsVisible());
  auto& unfaded = Stretched("Unfaded", *canvasRect).gameObject().AddComponent<UIDialog>();
  int hidden = 0;
  unfaded._onAfterHide.AddListener([&] { ++hidden; });
  unfaded.Hide();
  EXPECT_EQ(hidden, 1) << "the responses run all the same";
  auto& dormant = HiddenView<UIDialog>("Dormant");
  dormant.gameObject().SetActive(false);
  // Its parent is inactive, so the object has never been active in the scene, although nobody
  // switched it off itself.
  auto& never = world.CreateGameObject("Never", &dormant.transform()).AddComponent<UIDialog>();
  never.Show();
  EXPECT_TRUE(never.IsVisible());
  EXPECT_EQ(log.Lines(engine::LogLevel::Error),
            (std::vector<std::string>{"UIView : \"Plain\" has no UI rectangle", "UIView : \"Plain\" has no UI rectangle to slide",
                                      "UIView : \"Unfaded\" has no fading group to fade",
                                      "UIView : \"Never\" is not created yet: its object has never been active"}));
}

}  // namespace
}  // namespace promenade
