#pragma once
// A quiz: one question (in one language) and its answers, shown with an
// answer-button template, as words or as pictures; a quiz of several
// questions lists the ones asked after the first in moreQuestions.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/data/DataObject.h"
#include "src/data/Media.h"

namespace promenade {

class QuizGame : public DataObject {
 public:
  struct QuizItem {
    std::string label;
    bool isCorrectAnswer = false;
    std::string feedback;  // shown once the answer is chosen
    engine::Ref<Sprite> image;  // for a visual quiz
  };

  // A question asked after the first one, with its own answers.
  struct Question {
    std::string question;
    std::vector<QuizItem> items;
  };

  QuizGame() = default;

  // The first question and the ones after it.
  int QuestionCount() const { return 1 + static_cast<int>(moreQuestions.size()); }
  // The question at 0 to QuestionCount() - 1; another index throws std::out_of_range.
  const std::string& QuestionAt(int index) const;
  const std::vector<QuizItem>& AnswersAt(int index) const;

  engine::Ref<Prefab> itemPrefab;
  bool isVisualQuiz = false;
  std::string question;
  std::vector<QuizItem> items;
  std::vector<Question> moreQuestions;
};

}  // namespace promenade
