// The settings' language buttons: the current language's mark shows, from
// the start and after every change, and only that one.
#include <gtest/gtest.h>

#include <vector>

#include "src/ui/UILanguageMark.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

// Checks that a language button's mark follows the current language, both on activation and on
// later changes. Each button is built inactive with its own mark as a child, and the fixture keeps
// the marks in creation order, so a list of flags tells which are shown.
class UILanguageMarkTest : public testing::ViewTest {
 protected:
  engine::GameObject& Button(Language language) {
    // Inactive until its language and mark are assigned, because activation is when the component
    // first reads them.
    auto& button = world.CreateGameObject("Button", nullptr, false);
    auto& mark = world.CreateGameObject("Chosen", &button.transform());
    auto& component = button.AddComponent<UILanguageMark>();
    component.language = language;
    component._mark = &mark;
    marks.push_back(&mark);
    return button;
  }
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    // Reads each mark's own flag, not its state in the hierarchy, so a hidden parent button does
    // not affect the result.
    for (const engine::GameObject* mark : marks) shown.push_back(mark->activeSelf());
    return shown;
  }

  std::vector<engine::GameObject*> marks;
};

TEST_F(UILanguageMarkTest, OnlyTheCurrentLanguagesMarkShows) {
  Localization::Instance()->SetCurrentLanguage(Language::ENGLISH);
  engine::GameObject& french = Button(Language::FRENCH);
  engine::GameObject& english = Button(Language::ENGLISH);
  french.SetActive(true);
  english.SetActive(true);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true})) << "a language chosen before the dialog exists";
  Localization::Instance()->SetCurrentLanguage(Language::FRENCH);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false}));

  // The language changes while this button is inactive, so its mark can only be right if
  // activation reads the current language again.
  english.SetActive(false);
  Localization::Instance()->SetCurrentLanguage(Language::ENGLISH);
  english.SetActive(true);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true})) << "it looks again when it becomes active";
}

}  // namespace
}  // namespace promenade
