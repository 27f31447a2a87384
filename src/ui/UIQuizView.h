#pragma once
// A one-question multiple-choice game built from the current game content's
// quiz: one answer item per answer under the items' layout. The first tap
// ends the game: every answer shows whether it was right or wrong, none can
// be tapped again, the win or lose response gets the tapped answer's
// feedback, and the game content is unlocked whether it was won or lost.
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
  // Rebuilds the items from the current game's quiz.
  void Populate();

  engine::Response<std::string> _onWin;
  engine::Response<std::string> _onLose;
  engine::Ref<ContentVariable> _currentGameVariable;
  engine::Ref<engine::ui::RectTransform> _itemsLayoutTransform;
  engine::Ref<engine::ui::Text> _questionText;
  engine::Color _winColor = engine::Color::green();
  engine::Color _loseColor = engine::Color::red();

 private:
  REFLECTED(UIQuizView);
  void Win(const std::string& feedback);
  void Lose(const std::string& feedback);
  void EndGame(engine::Response<std::string>& response, const std::string& feedback);
  void ChangeItemsState();
  void ClearItems();

  engine::Ref<QuizGame> _currentQuiz;
  std::vector<engine::Ref<UIQuizItem>> _winItems;
  std::vector<engine::Ref<UIQuizItem>> _loseItems;
};

}  // namespace promenade
