// The lexicon view: one entry per TEXT word under the scroll view's content,
// added before the view's first frame and again, in full, at every Populate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ScrollRect.h"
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

}  // namespace
}  // namespace promenade
