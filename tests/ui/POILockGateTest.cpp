// A place announced by proximity opens, unless a child reaches it while the
// game that unlocks it has not been played: then the child is told why and
// what to play first, and nothing opens.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Text.h"
#include "src/data/ContentVariable.h"
#include "src/ui/POILockGate.h"
#include "src/ui/UIDialog.h"
#include "src/ui/UIMain.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

class POILockGateTest : public testing::ViewTest {
 protected:
  POILockGateTest()
      : stack(world.CreateGameObject("UI").AddComponent<UIMain>()),
        hall(MakeContent("poi-halle", Type::POI, "La halle")),
        fountain(MakeContent("poi-fontaine", Type::POI, "La fontaine")),
        hallQuiz(MakeContent("game-halle", Type::GAME, "Le quiz de la halle")),
        lockedView(HiddenView<UIDialog>("Locked")),
        gate(world.CreateGameObject("Gate").AddComponent<POILockGate>()) {
    gate._announcedPOIVariable = &announced;
    gate._currentPOIVariable = &current;
    gate._locks = {{&fountain, &hallQuiz}};
    gate._main = &stack;
    gate._lockedView = &lockedView;
    gate._reasonText = &lockedView.gameObject().AddComponent<engine::ui::Text>();
    gate._reason.SetDefault("{place} est fermée : joue d'abord au « {game} ».");
    Step();
  }
  ~POILockGateTest() override { Content::SetCurrentAudience(Content::Audience::ADULT); }

  UIMain& stack;
  Content& hall;
  Content& fountain;
  Content& hallQuiz;
  UIView& lockedView;
  POILockGate& gate;
  ContentVariable announced, current;
};

TEST_F(POILockGateTest, AChildAtALockedPlaceIsToldWhatToPlayFirstInsteadOfOpeningIt) {
  struct Case {
    const char* what;
    Content::Audience audience;
    Content* poi;
    bool quizPlayed;
    bool opens;
  };
  const Case cases[] = {
      {"an adult opens a locked place", Content::Audience::ADULT, &fountain, false, true},
      {"a child at a locked place", Content::Audience::CHILD, &fountain, false, false},
      {"a child once the quiz is played", Content::Audience::CHILD, &fountain, true, true},
      {"a child at a place without a lock", Content::Audience::CHILD, &hall, false, true},
  };
  for (const Case& c : cases) {
    Content::SetCurrentAudience(c.audience);
    hallQuiz.locked = !c.quizPlayed;
    current.SetValue(nullptr);
    stack.HideAllActiveViews();
    gate._reasonText->SetText("");
    announced.SetValue(c.poi);
    gate.OpenAnnouncedPOI();
    EXPECT_EQ(current.Value(), c.opens ? c.poi : nullptr) << c.what;
    EXPECT_EQ(lockedView.IsVisible(), !c.opens) << c.what;
    EXPECT_EQ(gate._reasonText->text(), c.opens ? "" : "La fontaine est fermée : joue d'abord au « Le quiz de la halle ».")
        << c.what;
  }
}

// An arrival is checked before anything of it happens: a locked place is
// neither announced nor opened, only explained.
TEST_F(POILockGateTest, AnArrivalAtALockedPlaceGoesNoFurtherThanTheReason) {
  int announcements = 0;
  gate._onAnnouncedPOIOpen.AddListener([&] { ++announcements; });
  Content::SetCurrentAudience(Content::Audience::CHILD);
  hallQuiz.locked = true;
  announced.SetValue(&fountain);
  gate.CheckAnnouncedPOI();
  EXPECT_EQ(announcements, 0);
  EXPECT_EQ(current.Value(), nullptr);
  EXPECT_TRUE(lockedView.IsVisible());

  stack.HideAllActiveViews();
  announced.SetValue(&hall);
  gate.CheckAnnouncedPOI();
  EXPECT_EQ(announcements, 1);
  EXPECT_EQ(current.Value(), nullptr) << "opening is the show-panorama listener's business";
  EXPECT_FALSE(lockedView.IsVisible());
}

TEST_F(POILockGateTest, TheReasonIsWrittenInTheCurrentLanguage) {
  Content::SetCurrentAudience(Content::Audience::CHILD);
  hallQuiz.locked = true;
  Localization::Instance()->SetCurrentLanguage(Language::ENGLISH);
  gate._reason.SetCurrentTranslation("{place} is locked: play “{game}” first.");
  fountain.SetTitle("The fountain");
  hallQuiz.SetTitle("The hall's quiz");
  announced.SetValue(&fountain);
  gate.OpenAnnouncedPOI();
  EXPECT_EQ(gate._reasonText->text(), "The fountain is locked: play “The hall's quiz” first.");
  EXPECT_EQ(stack.activeViews().size(), 1u) << "shown through the view stack";
}

// A numbered marker's feature carries the call in its click response, as a
// tour file writes it: a tap opens that place, not the places list, and keeps
// to its lock.
TEST_F(POILockGateTest, AMarkersClickOpensItsPlace) {
  engine::Response<> markerClick;
  markerClick.AddPersistentCall(gate, "OpenPOI", &fountain);
  hallQuiz.locked = false;
  markerClick.Invoke();
  EXPECT_EQ(current.Value(), &fountain);

  current.SetValue(nullptr);
  hallQuiz.locked = true;
  Content::SetCurrentAudience(Content::Audience::CHILD);
  markerClick.Invoke();
  EXPECT_EQ(current.Value(), nullptr);
  EXPECT_TRUE(lockedView.IsVisible());
}

}  // namespace
}  // namespace promenade
