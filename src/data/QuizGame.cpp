/*
 * Answers for a quiz by one running index over two places: index 0 is the quiz's own question and
 * items, later ones come from moreQuestions through Following(). Both accessors return references
 * into the quiz, so they hold only while its questions stay unchanged.
 */
#include "src/data/QuizGame.h"

#include <stdexcept>
#include <string>

#include "engine/reflect/Reflect.h"

namespace promenade {

namespace {
// Callers deal with index 0 themselves; it is rejected here, though the message gives the range as
// they see it, from 0.
const QuizGame::Question& Following(const QuizGame& quiz, int index) {
  if (index < 1 || index >= quiz.QuestionCount())
    throw std::out_of_range("Question " + std::to_string(index) + " is out of range (0-" +
                            std::to_string(quiz.QuestionCount() - 1) + ")");
  // With two entries in moreQuestions, QuestionCount() is 3 and index 2 reads entry 1.
  return quiz.moreQuestions[static_cast<std::size_t>(index - 1)];
}
}  // namespace

const std::string& QuizGame::QuestionAt(int index) const { return index == 0 ? question : Following(*this, index).question; }

const std::vector<QuizGame::QuizItem>& QuizGame::AnswersAt(int index) const {
  return index == 0 ? items : Following(*this, index).items;
}

}  // namespace promenade

using promenade::QuizGame;
using QuizItem = promenade::QuizGame::QuizItem;
REFLECT_RECORD(QuizItem)
    .field("label", &QuizItem::label)
    .field("isCorrectAnswer", &QuizItem::isCorrectAnswer)
    .field("feedback", &QuizItem::feedback)
    .field("image", &QuizItem::image);
using Question = promenade::QuizGame::Question;
REFLECT_RECORD(Question).field("question", &Question::question).field("items", &Question::items);
REFLECT_CLASS(QuizGame, promenade::DataObject)
    .field("itemPrefab", &QuizGame::itemPrefab)
    .field("isVisualQuiz", &QuizGame::isVisualQuiz)
    .field("question", &QuizGame::question)
    .field("items", &QuizGame::items)
    .field("moreQuestions", &QuizGame::moreQuestions);
