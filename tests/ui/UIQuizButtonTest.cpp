// The quiz button: offered only to children and never at the excluded POI,
// shown or hidden at once, its click raising the event bound to the current
// POI or the default one, with one code-added listener however often it is
// set up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "src/data/ContentVariable.h"
#include "src/data/Event.h"
#include "src/data/EventListener.h"
#include "src/ui/UIQuizButton.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

using testing::ViewTest;
using Lines = std::vector<std::string>;
using Audience = Content::Audience;

// Puts the view and its button on one object and binds an event to the bridge only, so the castle
// has to fall back on the default event. SetUpAt sets the audience and the POI and then runs
// Setup, which decides on the offer; ClickButton then shows which event the button was bound to,
// through the shared list raised.
class UIQuizButtonTest : public ViewTest {
 protected:
  UIQuizButtonTest()
      : bridge(MakeContent("poi-pont", Type::POI)),
        castle(MakeContent("poi-chateau", Type::POI)),
        excluded(MakeContent("poi-depart", Type::POI)),
        view(HiddenView<UIQuizButton>("Quiz button")) {
    button = &view.gameObject().AddComponent<engine::ui::Button>();
    view._currentPOIVariable = &currentPOI;
    view._excludePOI = &excluded;
    view._defaultEvent = &Listened(defaultQuiz, "default quiz");
    view._bindings = {{&bridge, &Listened(bridgeQuiz, "bridge quiz")}};
    Step();
  }

  void SetUpAt(Audience audience, Content& poi) {
    // The audience is set through a static function and does not belong to the view, so each setup
    // states it instead of relying on what an earlier one left.
    Content::SetCurrentAudience(audience);
    currentPOI.SetValue(&poi);
    view.Setup();
  }
  void ClickButton() {
    engine::ui::PointerEventData click;
    // Calls the button's click handler directly, so no layout or pointer position is involved.
    button->OnPointerClick(click);
  }

  Content& bridge;
  Content& castle;
  Content& excluded;
  Event defaultQuiz, bridgeQuiz;
  ContentVariable currentPOI;
  UIQuizButton& view;
  engine::ui::Button* button = nullptr;
};

struct OfferCase {
  std::string name;
  Audience audience;
  // An index instead of a reference, because the cases are built when the tests are registered,
  // before any fixture and its POIs exist.
  int poi;  // 0 the bridge (bound), 1 the castle (not bound), 2 the excluded POI
  bool offered;
  std::string raises;
};
// By name: gtest's default would print the bytes, padding and pointers included.
void PrintTo(const OfferCase& test, std::ostream* out) { *out << test.name; }

class UIQuizButtonOfferTest : public UIQuizButtonTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(UIQuizButtonOfferTest, ShowsTheButtonOnlyWhereTheQuizIsOfferedAndBindsItsClick) {
  const OfferCase& c = GetParam();
  Content* pois[] = {&bridge, &castle, &excluded};
  SetUpAt(c.audience, *pois[c.poi]);
  auto* group = view.GetComponent<engine::ui::CanvasGroup>();
  EXPECT_EQ(group->alpha(), c.offered ? 1.0f : 0.0f) << "at once, without a transition";
  EXPECT_EQ(group->interactable(), c.offered);
  EXPECT_EQ(group->blocksRaycasts(), c.offered);
  // Stays false even while the button is offered: Setup changes the canvas group without passing
  // through the view's shown state. Only the group's values tell whether the button can be seen
  // and used.
  EXPECT_FALSE(view.IsVisible());
  EXPECT_EQ(button->onClick.listenerCount(), c.offered ? 1u : 0u);
  // Without an offer no listener was added, so there is no click to follow.
  if (!c.offered) return;
  ClickButton();
  EXPECT_EQ(raised, Lines{c.raises});
}

// The first two cases each fail one condition alone: the adult stands at a POI that has a quiz,
// and the child at the excluded one. The other two share the audience and differ only in the
// binding.
INSTANTIATE_TEST_SUITE_P(
    Offers, UIQuizButtonOfferTest,
    ::testing::Values(OfferCase{"AdultAtABoundPOI", Audience::ADULT, 0, false, ""},
                      OfferCase{"ChildAtTheExcludedPOI", Audience::CHILD, 2, false, ""},
                      OfferCase{"ChildAtABoundPOI", Audience::CHILD, 0, true, "bridge quiz"},
                      OfferCase{"ChildAtAnUnboundPOI", Audience::CHILD, 1, true, "default quiz"}),
    [](const auto& info) { return info.param.name; });

TEST_F(UIQuizButtonTest, TwoSetupsLeaveASingleCodeAddedListenerBesideTheEditorsCalls) {
  int editorCalls = 0;
  engine::GameObject& counter = world.CreateGameObject("Counter");
  auto& counted = counter.AddComponent<EventListener>();
  counted.response.AddListener([&editorCalls] { ++editorCalls; });
  // Stands for a call set up in the editor. Setup must remove its own earlier listener without
  // clearing this one.
  button->onClick.AddPersistentCall(counted, "OnEventRaised");
  SetUpAt(Audience::CHILD, bridge);
  // If the second setup merely added its listener, the click below would raise the bridge quiz
  // twice.
  SetUpAt(Audience::CHILD, bridge);
  ClickButton();
  EXPECT_EQ(raised, Lines{"bridge quiz"});
  EXPECT_EQ(editorCalls, 1) << "the editor's calls stay";
}

}  // namespace
}  // namespace promenade
