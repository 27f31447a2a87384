#pragma once
// A quiz: one question (in one language) and its answers, shown with an
// answer-button template, as words or as pictures.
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

  QuizGame() = default;

  engine::Ref<Prefab> itemPrefab;
  bool isVisualQuiz = false;
  std::string question;
  std::vector<QuizItem> items;
};

}  // namespace promenade
