// The content fixture tour: contents, a panorama with three face sets, a
// group, a lexicon, a quiz, variables and the localization, loaded from files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/ui/Text.h"
#include "src/data/Content.h"
#include "src/data/ContentGroup.h"
#include "src/data/ContentVariable.h"
#include "src/data/FloatVariable.h"
#include "src/data/Lexicon.h"
#include "src/data/Localization.h"
#include "src/data/LocalizedText.h"
#include "src/data/Panorama.h"
#include "src/data/QuizGame.h"
#include "src/data/StringVariable.h"
#include "tests/support/FixtureTourTest.h"

namespace promenade {
namespace {

using Type = Content::ContentType;
using Language = Localization::Language;

// The tour is opened again before each test, so a variable or language changed in one test does
// not carry over to the next.
class ContentTourTest : public testing::FixtureTourTest {
 protected:
  void SetUp() override { OpenFixture("content-tour"); }
};

TEST_F(ContentTourTest, HoldsContentsWithTheirTranslationsAndAttachedAssets) {
  EXPECT_EQ(store.FindAll<Content>().size(), 9u);
  // The localization in use must be the very object loaded from the tour's files.
  EXPECT_EQ(Localization::Instance().get(), store.Find("localization"));
  auto& current = Asset<ContentVariable>("current-poi");
  auto& poi = Asset<Content>("poi-pont");
  current.SetValue(poi);
  EXPECT_EQ(current.ContentTitle(), "Le Pont Neuf");
  EXPECT_EQ(current.AttachedPanorama().get(), &Asset<Panorama>("pano-pont"));

  // The variable still holds the same content; the title follows the language the next time it is
  // read. The attached asset has no English version and falls back to the French one.
  Localization::Instance()->SetCurrentLanguage(Language::ENGLISH);
  EXPECT_EQ(current.ContentTitle(), "The New Bridge");
  EXPECT_EQ(current.AttachedPanorama().get(), &Asset<Panorama>("pano-pont")) << "none in English: the French one";
  Content::SetCurrentAudience(Content::Audience::CHILD);
  // An empty translation counts as a text, so it is returned as it is and not as a missing one.
  EXPECT_EQ(poi.CurrentAudienceText(), "") << "an empty English text stays empty";

  // The audience is still CHILD from the step above, and the expected file is the children's
  // picture. Moving this part before the switch would change what it checks.
  current.SetValue(Asset<Content>("img-gravure"));
  ASSERT_TRUE(current.AttachedSprite());
  EXPECT_EQ(current.AttachedSprite()->path(), "media/gravure-enfants.png");
  current.SetValue(Asset<Content>("txt-histoire"));
  // The file's final newline belongs to the text.
  EXPECT_EQ(current.AttachedText(), "Le Pont Neuf fut achevé en 1607 sous Henri IV.\n");
  current.SetValue(Asset<Content>("audio-guide"));
  EXPECT_EQ(current.AttachedAudio()->path(), "media/guide.wav");
  current.SetValue(Asset<Content>("game-quiz"));
  EXPECT_EQ(current.AttachedGame().get(), &Asset<QuizGame>("quiz-pont"));
  EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty());
}

TEST_F(ContentTourTest, ThePanoramaBlendsThroughItsThreeFaceSets) {
  auto& panorama = Asset<Panorama>("pano-pont");
  ASSERT_EQ(panorama.FacesCount(), 3);
  EXPECT_TRUE(panorama.canBlend);
  for (const auto& faces : panorama.faces) EXPECT_TRUE(faces.IsComplete());
  EXPECT_EQ(panorama.faces[1].front->path(), "media/pont/noon-front.png");
  // Three face sets leave two steps between them, so 0.75 lies at 0.75 * 2 = 1.5: past set 1 and
  // halfway to the next. Set 1 is therefore the primary one.
  EXPECT_TRUE(panorama.SetAbsoluteBlend(0.75f));
  EXPECT_EQ(&panorama.PrimaryFaces(), &panorama.faces[1]);
  std::vector<std::string> hotspots;
  for (const auto& hotspot : panorama.SecondaryFaces().hotspots) hotspots.push_back(hotspot->id);
  EXPECT_EQ(hotspots, std::vector<std::string>{"hs-quai"});
  EXPECT_EQ(store.Find<Content>("hs-quai")->location, engine::Vector2(95, -4.5f));
}

TEST_F(ContentTourTest, HoldsTheGroupTheLexiconAndTheQuiz) {
  auto& group = Asset<ContentGroup>("group-statue");
  EXPECT_EQ(group.Size(), 4);
  EXPECT_EQ(group.mainContentType, Type::IMAGE);
  EXPECT_EQ(group.CountType(Type::AUDIO), 1);
  // Index 3 is the last of the four contents.
  EXPECT_EQ(group[3]->locked, true);

  auto& lexicon = Asset<Lexicon>("lexicon");
  ASSERT_EQ(lexicon.Entries().size(), 2u);
  EXPECT_EQ(lexicon.Entries()[1]->Title(), "Pile");

  auto& quiz = Asset<QuizGame>("quiz-pont");
  EXPECT_TRUE(quiz.isVisualQuiz);
  ASSERT_EQ(quiz.items.size(), 2u);
  EXPECT_TRUE(quiz.items[0].isCorrectAnswer);
  EXPECT_EQ(quiz.items[1].image->path(), "media/reponse-louis.png");
  // Stops the test here if the prefab is missing, since the next line reads through the reference.
  ASSERT_TRUE(quiz.itemPrefab);
  EXPECT_EQ(quiz.itemPrefab->name(), "Answer");
}

TEST_F(ContentTourTest, TheSceneListensToTheVariablesOfTheTour) {
  // Loading the scene brings in its listeners, so this has to come before the variable is set
  // below.
  store.LoadScene("scenes/main.json");
  ASSERT_EQ(store.problems(), engine::Problems{});
  // Nothing here touches the blend or the panorama directly: both follow from this one change. A
  // blend of 0.5 over two steps is 1, which makes set 1 the primary one.
  Asset<ContentVariable>("current-poi").SetValue(Asset<Content>("poi-pont"));
  EXPECT_EQ(Asset<FloatVariable>("blend").Value(), 0.5f);
  EXPECT_EQ(Asset<Panorama>("pano-pont").primaryFacesIndex(), 1);

  // The title is read after one step of the world. The later change of language reaches the text
  // without another step.
  Step();
  auto* title = world.Find("Title")->GetComponent<engine::ui::Text>();
  EXPECT_EQ(title->text(), "Bienvenue sur le pont");
  Localization::Instance()->SetCurrentLanguage(Language::ENGLISH);
  EXPECT_EQ(title->text(), "Welcome to the bridge");
}

// Deleting an asset that belongs to the tour is refused with an error and leaves it alive. An
// object created at run time is not stored, so it can go.
TEST_F(ContentTourTest, StoredAssetsCannotBeDeletedButRunTimeOnesCan) {
  auto& blend = Asset<FloatVariable>("blend");
  DataObject::Delete(blend);
  EXPECT_FALSE(blend.destroyed());
  EXPECT_EQ(log.Lines(engine::LogLevel::Error),
            std::vector<std::string>{"DataObject : can't delete blend because it is a stored asset of the tour"});
  engine::Ref<StringVariable> made = DataObject::Create<StringVariable>("label");
  EXPECT_FALSE(store.IsStored(*made));
  DataObject::Delete(*made);
  // The reference was not reassigned; it reads as empty because its object is gone.
  EXPECT_FALSE(made);
}

}  // namespace
}  // namespace promenade
