// The content list: entries spawned per kind under their sections, sections
// switched by what the group holds, entries rebuilt (not added) by Populate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/data/ContentGroupVariable.h"
#include "src/ui/UIMultiContentView.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

using testing::ViewTest;

// Wires a hidden view to one template and one section for each of the four kinds that can be
// listed. Data goes in through currentGroup, which the view reads when Populate runs; results are
// read back both from the sections' children and from spawnedEntries(), as the two must agree. The
// sections are children of the view itself.
class UIMultiContentViewTest : public ViewTest {
 protected:
  UIMultiContentViewTest() : view(HiddenView<UIMultiContentView>("Contents")) {
    view._currentContentGroupVariable = &currentGroup;
    view._textEntryPrefab = &EntryTemplate("Text entry");
    view._audioEntryPrefab = &EntryTemplate("Audio entry");
    view._videoEntryPrefab = &EntryTemplate("Video entry");
    view._gameEntryPrefab = &EntryTemplate("Game entry");
    view._readSection = &Section("Read");
    view._listenSection = &Section("Listen");
    view._watchSection = &Section("Watch");
    view._playSection = &Section("Play");
  }

  engine::ui::RectTransform& Section(const std::string& name) { return Rect(name, {400, 300}, {300, 200}, &view.transform()); }

  void Populate(ContentGroup& group) {
    // The group has to be stored first, since Populate takes no argument and works from the
    // variable.
    currentGroup.SetValue(group);
    view.Populate();
    // Entries replaced by a second Populate are still children of their section until the frame
    // has run. Without this step TitlesUnder would count old and new ones together.
    Step();
  }
  // The titles of the entries under a section, in order, once destroyed ones are gone.
  static std::vector<std::string> TitlesUnder(const engine::ui::RectTransform* section) {
    std::vector<std::string> titles;
    for (int i = 0; i < section->childCount(); ++i) titles.push_back(TitleOf(section->GetChild(i).gameObject()));
    return titles;
  }
  static bool IsOn(const engine::ui::RectTransform* section) { return section->gameObject().activeSelf(); }

  ContentGroupVariable currentGroup;
  UIMultiContentView& view;
};

using Titles = std::vector<std::string>;

TEST_F(UIMultiContentViewTest, EachListedKindGetsEntriesUnderItsSectionAndEmptySectionsGoOff) {
  // The contents are made from left to right, as a braced list guarantees, so their places in
  // contents match the order here: 0 and 6 are the texts, 2 is the game. The kinds that get no
  // entry stand between them, to show that skipping one neither ends the list nor shifts the
  // others.
  ContentGroup& group = MakeGroup({&MakeContent("histoire", Type::TEXT, "L'histoire du château"),
                                   &MakeContent("gravure", Type::IMAGE), &MakeContent("quiz", Type::GAME, "Le quiz"),
                                   &MakeContent("poi", Type::POI), &MakeContent("hotspot", Type::HOTSPOT),
                                   &MakeContent("inconnu", Type::UNKNOWN),
                                   &MakeContent("jardins", Type::TEXT, "Les jardins à la française")});
  Populate(group);
  EXPECT_EQ(TitlesUnder(view._readSection.get()), (Titles{"L'histoire du château", "Les jardins à la française"}));
  EXPECT_EQ(TitlesUnder(view._playSection.get()), Titles{"Le quiz"});
  EXPECT_TRUE(IsOn(view._readSection.get()));
  EXPECT_TRUE(IsOn(view._playSection.get()));
  EXPECT_FALSE(IsOn(view._listenSection.get()));
  EXPECT_FALSE(IsOn(view._watchSection.get()));

  // Stops the test on a wrong count, because an entry is read by index below.
  ASSERT_EQ(view.spawnedEntries().size(), 3u) << "POI, HOTSPOT, IMAGE and UNKNOWN contents get no entry";
  std::vector<Content*> entries;
  for (const auto& entry : view.spawnedEntries()) entries.push_back(ContentOf(*entry));
  EXPECT_EQ(entries, (std::vector<Content*>{&contents[0], &contents[2], &contents[6]})) << "in group order";
  // A copy keeps its template's name, which tells which of the four templates was used.
  EXPECT_EQ(view.spawnedEntries()[1]->name(), "Game entry") << "the template of the content's kind";
}

TEST_F(UIMultiContentViewTest, AGroupOfImagesSwitchesEverySectionOff) {
  // The group is not empty, yet nothing in it can be listed. A section therefore has to be judged
  // by its own entries and not by the size of the group.
  Populate(MakeGroup({&MakeContent("a", Type::IMAGE), &MakeContent("b", Type::IMAGE)}));
  EXPECT_TRUE(view.spawnedEntries().empty());
  for (auto* section : {view._readSection.get(), view._listenSection.get(), view._watchSection.get(), view._playSection.get()})
    EXPECT_FALSE(IsOn(section)) << section->gameObject().name();
}

TEST_F(UIMultiContentViewTest, PopulateRebuildsTheListsAndBringsBackSectionsALaterGroupNeeds) {
  ContentGroup& texts = MakeGroup({&MakeContent("texte", Type::TEXT)});
  Populate(texts);
  Populate(texts);
  EXPECT_EQ(TitlesUnder(view._readSection.get()), Titles{"texte"}) << "one set of entries, not two";
  // Makes sure the section starts switched off; otherwise finding it on after the next Populate
  // would prove nothing.
  ASSERT_FALSE(IsOn(view._listenSection.get()));

  Populate(MakeGroup({&MakeContent("audio", Type::AUDIO), &MakeContent("video", Type::VIDEO)}));
  EXPECT_TRUE(IsOn(view._listenSection.get()));
  EXPECT_TRUE(IsOn(view._watchSection.get()));
  EXPECT_FALSE(IsOn(view._readSection.get()));
  EXPECT_EQ(TitlesUnder(view._listenSection.get()), Titles{"audio"});
  EXPECT_EQ(TitlesUnder(view._watchSection.get()), Titles{"video"});
  EXPECT_EQ(view._readSection->childCount(), 0);
  // The section's own flag does not tell whether an entry under it is active as well, so the entry
  // is asked directly.
  EXPECT_TRUE(view.spawnedEntries()[0]->activeInHierarchy());
}

TEST_F(UIMultiContentViewTest, WithoutAGroupTheEntriesStay) {
  Populate(MakeGroup({&MakeContent("texte", Type::TEXT)}));
  // Empties the variable. Populate then returns without clearing anything, so the earlier entries
  // remain. It is called on the view itself because the helper needs a group to store.
  currentGroup.SetValue({});
  view.Populate();
  Step();
  EXPECT_EQ(TitlesUnder(view._readSection.get()), Titles{"texte"});
  EXPECT_EQ(view.spawnedEntries().size(), 1u);
}

TEST_F(UIMultiContentViewTest, EntriesOfContentsSeenBeforeShowTheirMarkFromTheirFirstFrame) {
  Content& seen = MakeContent("seen", Type::TEXT);
  // The content is marked before its entry exists, so the entry has to pick the state up when it
  // starts, not from a later change. The single step inside Populate is all the time it gets.
  Content::SetContentSeen(seen);
  Populate(MakeGroup({&seen, &MakeContent("new", Type::TEXT)}));
  EXPECT_TRUE(IsChecked(*view.spawnedEntries()[0]));
  EXPECT_FALSE(IsChecked(*view.spawnedEntries()[1]));
}

TEST_F(UIMultiContentViewTest, AListedKindWithoutItsTemplateIsReported) {
  view._audioEntryPrefab = nullptr;
  // The audio content comes first on purpose: the text after it is listed only if the error skips
  // one content and lets the loop go on.
  Populate(MakeGroup({&MakeContent("audio", Type::AUDIO), &MakeContent("texte", Type::TEXT)}));
  EXPECT_EQ(log.Lines(engine::LogLevel::Error),
            std::vector<std::string>{"UIMultiContentView : \"Contents\" needs an entry template and a section for AUDIO contents"});
  EXPECT_EQ(TitlesUnder(view._readSection.get()), Titles{"texte"}) << "the other kinds are listed all the same";
}

}  // namespace
}  // namespace promenade
