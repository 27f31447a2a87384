/*
 * Runs a quiz one question at a time, from Populate through a tap on an answer to NextQuestion.
 * ShowQuestion builds the items and gives each a click action that ends in Win or Lose; both lead
 * to EndGame, which freezes the items and reports the result. _question, _score and _answered
 * carry the progress between these calls. Populate has to come first, since it fetches the quiz
 * the other steps read and sets the score back to zero.
 */
#include "src/ui/UIQuizView.h"

#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/data/Content.h"
#include "src/data/ContentVariable.h"
#include "src/data/QuizGame.h"
#include "src/ui/UIQuizItem.h"

namespace promenade {

namespace {
// Turning the button off along with the colour is what keeps a second tap from scoring again.
void FreezeItems(const std::vector<engine::Ref<UIQuizItem>>& items, const engine::Color& color) {
  for (const engine::Ref<UIQuizItem>& item : items) {
    if (!item) continue;
    item->SetColor(color);
    item->SetInteractable(false);
  }
}
}  // namespace

void UIQuizView::Populate() {
  _currentQuiz = _currentGameVariable->AttachedGame();
  _score = 0;
  ShowQuestion(0);
}

void UIQuizView::NextQuestion() {
  const QuizGame* quiz = _currentQuiz.get();
  // With three questions, an answer at index 1 gives 2 < 3 and moves on; at index 2, 3 < 3 fails
  // and the quiz finishes.
  if (_answered && quiz && _question + 1 < quiz->QuestionCount()) {
    ShowQuestion(_question + 1);
    _onNextQuestion.Invoke();
    return;
  }
  _onFinished.Invoke();
}

void UIQuizView::ShowQuestion(int index) {
  ClearItems();
  _question = index;
  _answered = false;
  const QuizGame* quiz = _currentQuiz.get();
  // Text and score are written before the early return below, so without a quiz they are blanked
  // instead of keeping the previous game's content.
  _questionText->SetText(quiz ? quiz->QuestionAt(index) : "");
  ShowScore();
  // The variable has reported a content without a quiz.
  if (!quiz || !quiz->itemPrefab) return;
  for (const QuizGame::QuizItem& answer : quiz->AnswersAt(index)) {
    engine::GameObject& copy = engine::Instantiate(*quiz->itemPrefab, _itemsLayoutTransform.get());
    auto* item = copy.GetComponent<UIQuizItem>();
    if (!item) {
      engine::LogError("UIQuizView : Quiz item prefab misses a UIQuizItem component");
      continue;
    }
    item->SetText(answer.label);
    // In a quiz that is not visual, the item keeps the sprite its prefab came with.
    if (quiz->isVisualQuiz) item->SetSprite(answer.image.get());
    // The click comes long after this loop, so the action carries its own copy of the feedback and
    // not a reference into the quiz.
    const std::string feedback = answer.feedback;
    if (answer.isCorrectAnswer) {
      _winItems.emplace_back(item);
      item->AddOnClickAction([this, feedback] { Win(feedback); });
    } else {
      _loseItems.emplace_back(item);
      item->AddOnClickAction([this, feedback] { Lose(feedback); });
    }
  }
}

// Writes an empty string for a single question or no quiz, which also wipes a score left by a
// longer quiz. Two right answers out of three read "2 / 3".
void UIQuizView::ShowScore() {
  if (!_scoreText) return;
  const QuizGame* quiz = _currentQuiz.get();
  const bool several = quiz && quiz->QuestionCount() > 1;
  _scoreText->SetText(several ? std::to_string(_score) + " / " + std::to_string(quiz->QuestionCount()) : "");
}

void UIQuizView::ClearItems() {
  engine::ui::RectTransform& layout = *_itemsLayoutTransform;
  for (int i = 0; i < layout.childCount(); ++i) world().Destroy(layout.GetChild(i).gameObject());
  // The lists must not outlast the destroyed items, or the next answer would try to freeze those
  // of the previous question.
  _winItems.clear();
  _loseItems.clear();
}

void UIQuizView::Win(const std::string& feedback) {
  ++_score;
  EndGame(_onWin, feedback);
}

void UIQuizView::Lose(const std::string& feedback) { EndGame(_onLose, feedback); }

// The items are frozen and the score redrawn before the response runs, so its listeners find the
// screen already settled. The lock is lifted only after they have run.
void UIQuizView::EndGame(engine::Response<std::string>& response, const std::string& feedback) {
  _answered = true;
  ChangeItemsState();
  ShowScore();
  response.Invoke(feedback);
  // Played through is enough for the tour to go on: a lost game unlocks too.
  const bool last = !_currentQuiz || _question + 1 >= _currentQuiz->QuestionCount();
  if (Content* game = _currentGameVariable->Value().get(); game && last) game->locked = false;
}

void UIQuizView::ChangeItemsState() {
  FreezeItems(_winItems, _winColor);
  FreezeItems(_loseItems, _loseColor);
}

}  // namespace promenade

using promenade::UIQuizView;
REFLECT_CLASS(UIQuizView, promenade::UIView)
    .field("_onWin", &UIQuizView::_onWin)
    .field("_onLose", &UIQuizView::_onLose)
    .field("_currentGameVariable", &UIQuizView::_currentGameVariable)
    .field("_itemsLayoutTransform", &UIQuizView::_itemsLayoutTransform)
    .field("_questionText", &UIQuizView::_questionText)
    .field("_winColor", &UIQuizView::_winColor)
    .field("_loseColor", &UIQuizView::_loseColor)
    .field("_scoreText", &UIQuizView::_scoreText)
    .field("_onNextQuestion", &UIQuizView::_onNextQuestion)
    .field("_onFinished", &UIQuizView::_onFinished)
    .method("Populate", &UIQuizView::Populate)
    .method("NextQuestion", &UIQuizView::NextQuestion);
