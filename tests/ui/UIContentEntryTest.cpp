// A click on a content entry, delivered by the pointer-event system: the
// variable is set (and its listeners run) before the content is marked seen,
// then the seen and click responses run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/data/ContentVariable.h"
#include "src/data/Event.h"
#include "src/data/EventListener.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

using testing::ViewTest;
using Lines = std::vector<std::string>;

// Checks the order of effects when a content entry starts and when it is clicked. The fixture
// wires one variable to an event listener, and that listener and both entry responses append to
// the same list of lines. Comparing the whole list therefore proves order, count and the seen
// state at each moment. Tests place an entry, step a frame so that it starts, then click its
// centre.
class UIContentEntryTest : public ViewTest {
 protected:
  UIContentEntryTest() : poi(MakeContent("poi-pont", Type::POI, "Le Pont Neuf")) {
    current.SetOnValueChanged(changed);
    // The listener object is activated only once its event and response are set, so it never
    // becomes active half configured.
    auto& listener = world.CreateGameObject("Display", nullptr, false).AddComponent<EventListener>();
    listener.listenedEvent = &changed;
    listener.response.AddListener([this] {
      // Value may be empty, so both the id and the seen check are guarded; an empty variable logs
      // "variable holds nothing, not seen".
      Content* held = current.Value().get();
      calls.push_back(std::string("variable holds ") + (held ? held->id : "nothing") +
                      (held && Content::IsContentSeen(*held) ? ", seen" : ", not seen"));
    });
    listener.gameObject().SetActive(true);
  }

  // A menu entry placed by hand, as a scene places one per POI.
  UIContentEntry& MenuEntry(ContentVariable* variable) {
    auto& entry = Graphic("Entry", {400, 300}, {300, 60}).gameObject().AddComponent<UIContentEntry>();
    entry.attachedContent = &poi;
    entry._variableToSet = variable;
    entry._ifSeen.AddListener([this] { calls.push_back(std::string("seen response, ") + (Content::IsContentSeen(poi) ? "seen" : "not seen")); });
    entry._onClick.AddListener([this] { calls.push_back("click response"); });
    return entry;
  }

  Content& poi;
  Event changed;
  ContentVariable current;
  Lines calls;
};

TEST_F(UIContentEntryTest, AClickSetsTheVariableBeforeTheContentIsMarkedSeen) {
  MenuEntry(&current);
  Step();
  EXPECT_TRUE(calls.empty()) << "an unseen content runs no seen response when its entry starts";
  Click({400, 300});
  EXPECT_EQ(calls, (Lines{"variable holds poi-pont, not seen", "seen response, seen", "click response"}));
  EXPECT_TRUE(Content::IsContentSeen(poi));
}

TEST_F(UIContentEntryTest, AnEntryWithoutVariableStillMarksItsContent) {
  MenuEntry(nullptr);
  Step();
  Click({400, 300});
  EXPECT_EQ(calls, (Lines{"seen response, seen", "click response"}));
}

TEST_F(UIContentEntryTest, AnEntryWhoseContentWasSeenRunsItsSeenResponseWhenItStarts) {
  // Marked before the entry exists: the response is expected from the first frame, not from
  // creating the entry, hence the empty list checked before the step.
  Content::SetContentSeen(poi);
  MenuEntry(&current);
  EXPECT_TRUE(calls.empty());
  Step();
  EXPECT_EQ(calls, Lines{"seen response, seen"});
}

TEST_F(UIContentEntryTest, AnEntryWithoutContentSetsTheVariableToNothingAndMarksNothing) {
  current.SetValue(poi);
  // Setting the variable above already logged a line through the listener; clearing leaves only
  // what the click causes.
  calls.clear();
  MenuEntry(&current).attachedContent = nullptr;
  Step();
  Click({400, 300});
  EXPECT_EQ(calls, (Lines{"variable holds nothing, not seen", "click response"}));
  EXPECT_FALSE(Content::IsContentSeen(poi));
}

}  // namespace
}  // namespace promenade
