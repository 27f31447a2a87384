// The lexicon view: one entry per TEXT word under the scroll view's content,
// added before the view's first frame and again, in full, at every Populate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "src/data/ContentVariable.h"
#include "src/data/Lexicon.h"
#include "src/ui/UILexiconView.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

using testing::ViewTest;

TEST_F(ViewTest, TheLexiconAddsAFullSetOfItsTextEntriesPerCall) {
  Lexicon lexicon;
  for (Content* word : {&MakeContent("abside", Type::TEXT, "Abside"), &MakeContent("vitrail", Type::IMAGE),
                        &MakeContent("clef", Type::TEXT, "Clef de voûte"), &MakeContent("nef", Type::TEXT, "Nef")})
    lexicon._entries.emplace_back(word);
  auto& view = HiddenView<UILexiconView>("Lexicon");
  auto& scroll = Stretched("Scroll", view.transform()).gameObject().AddComponent<engine::ui::ScrollRect>();
  scroll.content = &Stretched("Content", scroll.transform());
  view._lexicon = &lexicon;
  view._scrollRect = &scroll;
  view._lexiconEntryPrefab = &EntryTemplate("Word");
  auto entries = [&] {
    std::vector<std::string> titles;
    for (int i = 0; i < scroll.content->childCount(); ++i) {
      const engine::GameObject& entry = scroll.content->GetChild(i).gameObject();
      titles.push_back(TitleOf(entry) + (ContentOf(entry)->type == Type::TEXT ? "" : " (not a text)"));
    }
    return titles;
  };
  EXPECT_TRUE(entries().empty());
  Step();
  const std::vector<std::string> words{"Abside", "Clef de voûte", "Nef"};
  EXPECT_EQ(entries(), words) << "populated before the view's first frame";
  view.Populate();
  std::vector<std::string> twice = words;
  twice.insert(twice.end(), words.begin(), words.end());
  EXPECT_EQ(entries(), twice);
}

// Refilled at each opening and language change, the words follow the
// language; a word is always chosen, and its entry stands out.
TEST_F(ViewTest, ARefilledLexiconFollowsTheLanguageAndMarksTheChosenWord) {
  Lexicon lexicon;
  Content& apse = MakeContent("abside", Type::TEXT, "Abside");
  Content& nave = MakeContent("nef", Type::TEXT, "Nef");
  for (Content* word : {&apse, &MakeContent("vitrail", Type::IMAGE), &nave}) lexicon._entries.emplace_back(word);
  Localization::Instance()->SetCurrentLanguage(Language::ENGLISH);
  apse.SetTitle("Apse");
  nave.SetTitle("Nave");
  Localization::Instance()->SetCurrentLanguage(Language::FRENCH);

  auto& view = HiddenView<UILexiconView>("Lexicon");
  auto& scroll = Stretched("Scroll", view.transform()).gameObject().AddComponent<engine::ui::ScrollRect>();
  scroll.content = &Stretched("Content", scroll.transform());
  ContentVariable currentWord;
  view._lexicon = &lexicon;
  view._scrollRect = &scroll;
  view._lexiconEntryPrefab = &EntryTemplate("Word");
  view._lexiconEntryPrefab->GetComponent<engine::ui::Image>()->SetColor(engine::Color::white());
  view._currentWordVariable = &currentWord;
  view._chosenWordColor = engine::Color::red();
  // The titles of the entries that stay after this frame, the chosen one starred.
  auto listed = [&] {
    Step();
    std::vector<std::string> titles;
    for (int i = 0; i < scroll.content->childCount(); ++i) {
      const engine::GameObject& entry = scroll.content->GetChild(i).gameObject();
      const bool marked = entry.GetComponent<engine::ui::Image>()->color() == engine::Color::red();
      titles.push_back(TitleOf(entry) + (marked ? "*" : ""));
    }
    return titles;
  };
  view.Refill();  // on its first opening, before its first frame
  EXPECT_EQ(listed(), (std::vector<std::string>{"Abside*", "Nef"})) << "one set, not a second one added at its start";
  view.Refill();
  EXPECT_EQ(currentWord.Value(), &apse) << "the definition pane starts on the first word, not blank";
  EXPECT_EQ(listed(), (std::vector<std::string>{"Abside*", "Nef"})) << "one set, the first set replaced";

  currentWord.SetValue(&nave);  // a click on the second word
  view.MarkChosenWord();
  EXPECT_EQ(listed(), (std::vector<std::string>{"Abside", "Nef*"}));

  Localization::Instance()->SetCurrentLanguage(Language::ENGLISH);
  view.Refill();
  EXPECT_EQ(listed(), (std::vector<std::string>{"Apse", "Nave*"})) << "the chosen word stays chosen";
}

}  // namespace
}  // namespace promenade
