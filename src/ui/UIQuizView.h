#pragma once
// A multiple-choice game built from the current game content's quiz: one
// answer item per answer under the items' layout. The first tap ends the
// question: every answer shows whether it was right or wrong, none can be
// tapped again, and the win or lose response gets the tapped answer's
// feedback. A quiz of several questions goes on to the next one on
// NextQuestion and counts the right answers in the score. The game content
// is unlocked once the last question is answered, whether right or wrong.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/events/Response.h"
#include "engine/reflect/Access.h"
#include "src/ui/UIView.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace promenade {

class ContentVariable;
class QuizGame;
class UIQuizItem;

class UIQuizView : public UIView {
 public:
  // Rebuilds the items from the current game's quiz, at its first question.
  void Populate();
  // After an answer, the next question; after the last one, or before the
  // question was answered (the player leaves), runs _onFinished.
  void NextQuestion();
  int score() const { return _score; }

  engine::Response<std::string> _onWin;
  engine::Response<std::string> _onLose;
  engine::Ref<ContentVariable> _currentGameVariable;
  engine::Ref<engine::ui::RectTransform> _itemsLayoutTransform;
  engine::Ref<engine::ui::Text> _questionText;
  engine::Color _winColor = engine::Color::green();
  engine::Color _loseColor = engine::Color::red();
  // Optional: shows "<right answers> / <questions>" for a quiz of several questions.
  engine::Ref<engine::ui::Text> _scoreText;
  engine::Response<> _onNextQuestion;
  engine::Response<> _onFinished;

 private:
  REFLECTED(UIQuizView);
  void Win(const std::string& feedback);
  void Lose(const std::string& feedback);
  void EndGame(engine::Response<std::string>& response, const std::string& feedback);
  void ChangeItemsState();
  void ClearItems();
  void ShowQuestion(int index);
  void ShowScore();

  engine::Ref<QuizGame> _currentQuiz;
  std::vector<engine::Ref<UIQuizItem>> _winItems;
  std::vector<engine::Ref<UIQuizItem>> _loseItems;
  int _question = 0;
  int _score = 0;
  bool _answered = false;
};

}  // namespace promenade
