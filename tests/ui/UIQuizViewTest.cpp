// The quiz: one item per answer from the answer template, the first tap
// revealing and freezing every answer, the win or lose response getting the
// tapped answer's feedback, and the game unlocked either way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/data/ContentVariable.h"
#include "src/data/QuizGame.h"
#include "src/ui/UIQuizItem.h"
#include "src/ui/UIQuizView.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

using testing::ViewTest;
using Lines = std::vector<std::string>;

// Builds a three-answer quiz whose second answer is the right one, and leads the view to it in
// steps: the variable holds the game content, and the content holds the quiz as its attached
// asset. Tests change the quiz before Populate, which builds the items from it, then tap items and
// read the outcome from responses, the items' colours and the game's lock.
class UIQuizViewTest : public ViewTest {
 protected:
  UIQuizViewTest() : view(HiddenView<UIQuizView>("Quiz")), game(MakeContent("quiz-pont", Type::GAME)) {
    view._currentGameVariable = &currentGame;
    view._itemsLayoutTransform = &Rect("Answers", {400, 200}, {600, 300}, &view.transform());
    view._questionText = &Rect("Question", {400, 500}, {600, 60}, &view.transform()).gameObject().AddComponent<engine::ui::Text>();
    view._onWin.AddListener([this](const std::string& feedback) { responses.push_back("win: " + feedback); });
    view._onLose.AddListener([this](const std::string& feedback) { responses.push_back("lose: " + feedback); });
    quiz.itemPrefab = &AnswerTemplate();
    quiz.question = "Quand le pont fut-il achevé ?";
    quiz.items = {{"1578", false, "Non, c'est l'année de la première pierre.", &pictures[0]},
                  {"1607", true, "Oui, sous Henri IV.", &pictures[1]},
                  {"1789", false, "Non, bien avant la Révolution.", &pictures[2]}};
    game.SetAttachedAsset(&quiz);
    // Starts locked, so that an unlock by the view can be noticed.
    game.locked = true;
    currentGame.SetValue(&game);
    // Set by hand because the tests go straight to Populate and never show the view.
    view.GetComponent<engine::ui::CanvasGroup>()->SetInteractable(true);  // the quiz is on screen
    Step();
  }

  // A picture button with its UIQuizItem on the root and a label below.
  engine::GameObject& AnswerTemplate() {
    engine::GameObject& root = Rect("Answer", {0, 0}, {300, 60}, &templates->transform()).gameObject();
    auto& item = root.AddComponent<UIQuizItem>();
    // These references point at the template's own parts, but each copy must end up with
    // references to its own. The tap tests depend on it, expecting red, green and red side by
    // side.
    item._image = &root.AddComponent<engine::ui::Image>();
    item._image->sprite = &templatePicture;
    item._button = &root.AddComponent<engine::ui::Button>();
    item._text = &Rect("Label", {150, 30}, {280, 50}, &root.transform()).gameObject().AddComponent<engine::ui::Text>();
    return root;
  }

  std::vector<UIQuizItem*> Items() const {
    std::vector<UIQuizItem*> items;
    const engine::ui::RectTransform& layout = *view._itemsLayoutTransform;
    // Goes through the children as they stand: a child without a UIQuizItem gives a null entry,
    // and items waiting to be destroyed are still included until a frame has run.
    for (int i = 0; i < layout.childCount(); ++i) items.push_back(layout.GetChild(i).gameObject().GetComponent<UIQuizItem>());
    return items;
  }
  // A tap as the pointer-event system delivers it to the answer's button.
  void Tap(UIQuizItem& item) {
    // Goes to the button's handler and not to the view, so a frozen button has the chance to
    // refuse the tap.
    engine::ui::PointerEventData tap;
    item._button->OnPointerClick(tap);
  }

  UIQuizView& view;
  Content& game;
  ContentVariable currentGame;
  QuizGame quiz;
  // Separate objects, though alike in content, because the tests compare sprites by address to
  // tell which one an item shows.
  Sprite pictures[3]{Sprite(engine::Image(1, 1, 4)), Sprite(engine::Image(1, 1, 4)), Sprite(engine::Image(1, 1, 4))};
  engine::Sprite templatePicture{engine::Image(1, 1, 4)};
  Lines responses;
};

TEST_F(UIQuizViewTest, BuildsOneItemPerAnswerWithItsLabel) {
  view.Populate();
  EXPECT_EQ(view._questionText->text(), "Quand le pont fut-il achevé ?");
  std::vector<std::string> labels;
  for (UIQuizItem* item : Items()) {
    ASSERT_NE(item, nullptr);
    labels.push_back(item->Text());
    EXPECT_TRUE(item->Interactable());
    // The answers do have pictures in the fixture's quiz. They are left unused as long as
    // isVisualQuiz is off.
    EXPECT_EQ(item->Sprite(), &templatePicture) << "a quiz of words keeps the template's picture";
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"1578", "1607", "1789"}));
}

TEST_F(UIQuizViewTest, AVisualQuizShowsEachAnswersPicture) {
  quiz.isVisualQuiz = true;
  view.Populate();
  std::vector<UIQuizItem*> items = Items();
  ASSERT_EQ(items.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i]->Sprite(), &pictures[i]) << i;
}

struct TapCase {
  int tapped;
  std::string response;
};
// By its fields: gtest's default would print the bytes, padding and pointers included.
void PrintTo(const TapCase& test, std::ostream* out) { *out << "answer " << test.tapped << ": " << test.response; }

class UIQuizViewTapTest : public UIQuizViewTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(UIQuizViewTapTest, TheFirstTapRevealsAndFreezesEveryAnswerAndUnlocksTheGame) {
  view.Populate();
  std::vector<UIQuizItem*> items = Items();
  ASSERT_EQ(items.size(), 3u);
  Tap(*items[GetParam().tapped]);
  EXPECT_EQ(responses, Lines{GetParam().response});
  EXPECT_FALSE(game.locked) << "a lost game unlocks as a won one does";
  // The colours follow from which answers are correct and not from the one tapped, so both cases
  // expect the same row: only 1607, at index 1, is green.
  const engine::Color expected[] = {engine::Color::red(), engine::Color::green(), engine::Color::red()};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i]->Color(), expected[i]) << i;
    EXPECT_FALSE(items[i]->Interactable()) << i;
  }
  // Includes the item already tapped, so neither repeating an answer nor changing it can add a
  // response.
  for (UIQuizItem* item : items) Tap(*item);
  EXPECT_EQ(responses.size(), 1u) << "a frozen quiz takes no more taps";
}

INSTANTIATE_TEST_SUITE_P(WinOrLose, UIQuizViewTapTest,
                         ::testing::Values(TapCase{0, "lose: Non, c'est l'année de la première pierre."},
                                           TapCase{1, "win: Oui, sous Henri IV."}));

TEST_F(UIQuizViewTest, EveryCorrectAnswerWinsAndTurnsGreen) {
  // Now two answers are right. Tapping the third wins with its own feedback, and the second turns
  // green as well although nobody tapped it.
  quiz.items[2].isCorrectAnswer = true;
  view.Populate();
  std::vector<UIQuizItem*> items = Items();
  Tap(*items[2]);
  EXPECT_EQ(responses, Lines{"win: Non, bien avant la Révolution."});
  EXPECT_EQ(items[1]->Color(), engine::Color::green());
  EXPECT_EQ(items[2]->Color(), engine::Color::green());
  EXPECT_EQ(items[0]->Color(), engine::Color::red());
}

TEST_F(UIQuizViewTest, PopulatingAgainLeavesOneOpenSetOfItems) {
  view.Populate();
  // Leaves the quiz answered and frozen, so the second Populate must also open it again and not
  // just replace the items.
  Tap(*Items()[0]);
  // A child that Populate did not create. If it survived, it would be a fourth entry in Items(),
  // and a null one.
  Rect("Stray", {0, 0}, {10, 10}, view._itemsLayoutTransform.get());
  view.Populate();
  // The old items leave the layout only when the frame ends. Counting before that would find both
  // sets.
  Step();
  std::vector<UIQuizItem*> items = Items();
  ASSERT_EQ(items.size(), 3u) << "every child of the layout goes, answer item or not";
  for (UIQuizItem* item : items) EXPECT_TRUE(item->Interactable());
  Tap(*items[1]);
  EXPECT_EQ(responses, (Lines{"lose: Non, c'est l'année de la première pierre.", "win: Oui, sous Henri IV."}));
}

TEST_F(UIQuizViewTest, ATemplateWithoutQuizItemIsReportedOncePerAnswer) {
  engine::GameObject& plain = Rect("Plain answer", {0, 0}, {300, 60}, &templates->transform()).gameObject();
  quiz.itemPrefab = &plain;
  view.Populate();
  // The quiz has three answers and each copy is checked by itself, hence three equal lines. The
  // error does not stop the loop, which the child count below confirms.
  EXPECT_EQ(log.Lines(engine::LogLevel::Error), Lines(3, "UIQuizView : Quiz item prefab misses a UIQuizItem component"));
  EXPECT_EQ(view._itemsLayoutTransform->childCount(), 3) << "the copies stay in the layout";
}

// A quiz of several questions: one after the other on NextQuestion, the
// score counting the right answers, the game unlocked by the last answer only.
TEST_F(UIQuizViewTest, PlaysSeveralQuestionsInTurnWithAScore) {
  // These two come after the fixture's own question, which makes the total of 3 in the score.
  // Their numbers of answers differ, so each turn has to build its items afresh.
  quiz.moreQuestions = {{"Qui l'a fait bâtir ?", {{"Henri IV", true, "Oui.", {}}, {"Louis XIV", false, "Non.", {}}}},
                        {"En quelle pierre ?", {{"Calcaire", true, "Oui.", {}}}}};
  auto& score = Rect("Score", {400, 560}, {200, 40}, &view.transform()).gameObject().AddComponent<engine::ui::Text>();
  view._scoreText = &score;
  int finished = 0, next = 0;
  view._onFinished.AddListener([&] { ++finished; });
  view._onNextQuestion.AddListener([&] { ++next; });

  view.Populate();
  EXPECT_EQ(score.text(), "0 / 3");
  // Without an answer this does not move on: it raises the finished event and leaves the first
  // question standing, still open to be answered below.
  view.NextQuestion();
  EXPECT_EQ(finished, 1) << "leaving before an answer ends the quiz";
  EXPECT_EQ(view._questionText->text(), "Quand le pont fut-il achevé ?");

  struct Turn {
    std::string question;
    int tapped;
    std::string score;
    bool locked;
  };
  // The score moves only on right answers: 1607 gives 1, Louis XIV leaves it at 1, and Calcaire
  // brings it to 2. The lock holds through the first two turns, whether the answer was right or
  // wrong.
  const Turn turns[] = {{"Quand le pont fut-il achevé ?", 1, "1 / 3", true},
                        {"Qui l'a fait bâtir ?", 1, "1 / 3", true},
                        {"En quelle pierre ?", 0, "2 / 3", false}};
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.question);
    Step();  // the former question's items go at the end of the frame
    EXPECT_EQ(view._questionText->text(), turn.question);
    Tap(*Items()[static_cast<std::size_t>(turn.tapped)]);
    EXPECT_EQ(score.text(), turn.score);
    EXPECT_EQ(game.locked, turn.locked) << "only the last answer unlocks";
    // Called three times: twice it leads to another question, and after the last one it raises the
    // finished event instead. With the early leave above, that makes two finishes and two moves.
    view.NextQuestion();
  }
  EXPECT_EQ(next, 2);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(view.score(), 2);
  // One response for each answered question. Leaving early added none.
  EXPECT_EQ(responses, (Lines{"win: Oui, sous Henri IV.", "lose: Non.", "win: Oui."}));

  view.Populate();
  EXPECT_EQ(score.text(), "0 / 3") << "a new game starts the score afresh";
}

TEST_F(UIQuizViewTest, AOneQuestionQuizShowsNoScoreAndFinishesAfterItsAnswer) {
  auto& score = Rect("Score", {400, 560}, {200, 40}, &view.transform()).gameObject().AddComponent<engine::ui::Text>();
  // Old text is put in first, so the empty string below shows that the view cleared the label and
  // did not merely leave it alone.
  score.SetText("stale");
  view._scoreText = &score;
  int finished = 0;
  view._onFinished.AddListener([&] { ++finished; });
  view.Populate();
  Tap(*Items()[0]);
  EXPECT_EQ(score.text(), "");
  // A single question is also the last one, so its answer unlocks the game at once, even though it
  // was wrong. The finished event waits for NextQuestion.
  EXPECT_FALSE(game.locked);
  view.NextQuestion();
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace promenade
