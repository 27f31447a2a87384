// The progression over a screen of POI buttons: which buttons an unlock makes
// usable for adults and children, the finished response run once for the life
// of the component, and a reset that locks everything again.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "src/ui/POIUnlock.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

using testing::ViewTest;
using Audience = Content::Audience;
using Usable = std::array<bool, 4>;  // the buttons of the contents of index 1 to 4

// Each test starts from four locked games whose buttons are all off, so a button found usable was
// made so by the component or by the test itself. The component starts without bindings, which
// lets a test choose their order or break them before the first frame.
class POIUnlockTest : public ViewTest {
 protected:
  POIUnlockTest() : unlock(world.CreateGameObject("Progression").AddComponent<POIUnlock>()) {
    for (int index = 1; index <= 4; ++index) {
      Content& game = MakeContent("game-" + std::to_string(index), Type::GAME);
      game.index = index;
      game.locked = true;
      games.push_back(&game);
      engine::ui::Image& picture = Graphic("Button " + std::to_string(index), {100.0f * index, 300}, {80, 80});
      auto& button = picture.gameObject().AddComponent<engine::ui::Button>();
      button.SetInteractable(false);
      buttons.push_back(&button);
    }
    // This listener stays in place in every test. A test that adds its own listener to the same
    // response still gets its runs counted here.
    unlock._onFinished.AddListener([this] { ++finished; });
  }

  // Binds the contents in the given order of their indices.
  void Bind(const std::vector<int>& order) {
    // Indices count from 1 and the vectors from 0, so order {3, 1, 2, 4} pushes games[2] first.
    // The frame comes after the loop because the component checks its bindings when it starts, and
    // they must be complete by then.
    for (int index : order) unlock._bindings.push_back({games[index - 1], buttons[index - 1]});
    Step();
  }
  void UnlockGames(const std::vector<int>& indices) {
    for (int index : indices) games[index - 1]->locked = false;
  }
  // The result follows the contents' indices, not the order they were bound in: the first entry is
  // game 1's button even when that game was bound second.
  Usable UsableButtons() const {
    Usable usable{};
    for (std::size_t i = 0; i < usable.size(); ++i) usable[i] = buttons[i]->interactable();
    return usable;
  }

  POIUnlock& unlock;
  std::vector<Content*> games;
  std::vector<engine::ui::Button*> buttons;
  int finished = 0;
};

struct UnlockCase {
  std::string name;
  Audience audience;
  std::vector<int> order;     // the bindings, by their contents' indices
  std::vector<int> unlocked;  // the contents no longer locked
  Usable usable;
  int finished;
};
// By name: gtest's default would print the bytes, padding and pointers included.
void PrintTo(const UnlockCase& test, std::ostream* out) { *out << test.name; }

class POIUnlockCaseTest : public POIUnlockTest, public ::testing::WithParamInterface<UnlockCase> {};

// The audience and the locks are set before Unlock, which works from the state it finds. In the
// second case a child has 1 and 2 unlocked, so the last unlocked index is 2, button 3 is offered
// as the next one and button 4 stays off.
TEST_P(POIUnlockCaseTest, MakesTheUnlockedButtonsAndTheNextOneUsable) {
  const UnlockCase& c = GetParam();
  Content::SetCurrentAudience(c.audience);
  Bind(c.order);
  UnlockGames(c.unlocked);
  unlock.Unlock();
  EXPECT_EQ(UsableButtons(), c.usable);
  EXPECT_EQ(finished, c.finished);
}

INSTANTIATE_TEST_SUITE_P(
    Progression, POIUnlockCaseTest,
    ::testing::Values(
        UnlockCase{"AdultsUseEveryButton", Audience::ADULT, {1, 2, 3, 4}, {1, 2}, {true, true, true, true}, 0},
        UnlockCase{"ChildrenUseTheUnlockedAndTheNext", Audience::CHILD, {1, 2, 3, 4}, {1, 2}, {true, true, true, false}, 0},
        UnlockCase{"NothingUnlockedOffersTheFirst", Audience::CHILD, {1, 2, 3, 4}, {}, {true, false, false, false}, 0},
        UnlockCase{"AllUnlockedFinishesForAdults", Audience::ADULT, {1, 2, 3, 4}, {1, 2, 3, 4}, {true, true, true, true}, 1},
        UnlockCase{"AllUnlockedFinishesForChildren", Audience::CHILD, {1, 2, 3, 4}, {1, 2, 3, 4}, {true, true, true, true}, 1},
        // The last unlocked content in the scene's order decides the next one:
        // 1 comes after 3 here, so 2 is offered and 4 is not.
        UnlockCase{"TheSceneOrderDecides", Audience::CHILD, {3, 1, 2, 4}, {1, 3}, {true, true, true, false}, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(POIUnlockTest, RunsTheFinishedResponseOnceForTheLifeOfTheComponent) {
  Content::SetCurrentAudience(Audience::CHILD);
  Bind({1, 2, 3, 4});
  UnlockGames({1, 2, 3, 4});
  unlock.Unlock();
  // The second call finds the same four unlocked contents, so only the component's own memory of
  // having finished keeps the count at 1.
  unlock.Unlock();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(UsableButtons(), (Usable{true, true, true, true})) << "asking for index 5 changes nothing";

  unlock.Reset();
  // Reset has locked the games again. Without unlocking them here, the last Unlock would not meet
  // a finished progression, and the count would stay at 1 for the wrong reason.
  UnlockGames({1, 2, 3, 4});
  unlock.Unlock();
  EXPECT_EQ(finished, 1) << "a reset does not run it again";
}

TEST_F(POIUnlockTest, AFinishedResponseThatUnlocksAgainDoesNotRunTwice) {
  // Unlock is called from inside the response it triggered, while every content is still unlocked.
  // The component must therefore note that it has finished before it calls its listeners, or each
  // run would start another.
  unlock._onFinished.AddListener([this] { unlock.Unlock(); });
  Bind({1, 2, 3, 4});
  UnlockGames({1, 2, 3, 4});
  unlock.Unlock();
  EXPECT_EQ(finished, 1);
}

// With nothing bound no content is left locked, so an empty progression counts as complete at the
// first call.
TEST_F(POIUnlockTest, WithoutBindingsTheFirstUnlockFinishes) {
  Bind({});
  unlock.Unlock();
  EXPECT_EQ(finished, 1);
}

TEST_F(POIUnlockTest, ResetLocksEverythingShowsTheUnseenPictureAndOffersTheFirst) {
  engine::Sprite unseen{engine::Image(1, 1, 4)};
  unlock._poiUnseenSprite = &unseen;
  Content::SetCurrentAudience(Audience::CHILD);
  // Content 1 is bound second here, so the expected result shows that Reset offers the button of
  // index 1 and not the first one bound. The lines below put the seen marks and buttons, and most
  // of the locks, in the opposite of the state Reset must leave.
  Bind({2, 1, 4, 3});
  UnlockGames({1, 2, 3});
  for (Content* game : games) Content::SetContentSeen(*game);
  for (engine::ui::Button* button : buttons) button->SetInteractable(true);

  unlock.Reset();

  EXPECT_EQ(UsableButtons(), (Usable{true, false, false, false}));
  for (std::size_t i = 0; i < games.size(); ++i) {
    EXPECT_TRUE(games[i]->locked) << games[i]->id;
    EXPECT_FALSE(Content::IsContentSeen(*games[i])) << games[i]->id;
    EXPECT_EQ(buttons[i]->GetComponent<engine::ui::Image>()->sprite.get(), &unseen) << games[i]->id;
  }
}

TEST_F(POIUnlockTest, ReportsBrokenBindingsBeforeTheFirstFrameAndSkipsThem) {
  Content& stray = MakeContent("game-stray", Type::GAME);
  stray.index = 9;
  stray.locked = false;
  // Only the first binding is whole. The others lack a content, lack a button, or hold an index
  // outside the range. The number in the first message is the position in this list counted from
  // 0, so "binding 1" is the second entry.
  unlock._bindings = {{games[0], buttons[0]}, {nullptr, buttons[1]}, {games[2], nullptr}, {&stray, buttons[3]}};
  Step();
  EXPECT_EQ(log.Lines(engine::LogLevel::Error),
            (std::vector<std::string>{"POIUnlock : \"Progression\" binding 1 has no content",
                                      "POIUnlock : \"Progression\" has no button for game-3"}));
  EXPECT_EQ(log.Lines(engine::LogLevel::Warning),
            std::vector<std::string>{"POIUnlock : \"Progression\" game-stray has index 9, outside 1 to 4"});

  Content::SetCurrentAudience(Audience::CHILD);
  unlock.Unlock();
  unlock.Reset();
  // The stray content is unlocked, yet it has no effect: button 1 is still offered as the first
  // step, and the button bound to the stray stays off.
  EXPECT_EQ(UsableButtons(), (Usable{true, false, false, false}));
  EXPECT_EQ(finished, 0);
}

}  // namespace
}  // namespace promenade
