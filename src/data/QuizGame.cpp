#include "src/data/QuizGame.h"

#include "engine/reflect/Reflect.h"

using promenade::QuizGame;
using QuizItem = promenade::QuizGame::QuizItem;
REFLECT_RECORD(QuizItem)
    .field("label", &QuizItem::label)
    .field("isCorrectAnswer", &QuizItem::isCorrectAnswer)
    .field("feedback", &QuizItem::feedback)
    .field("image", &QuizItem::image);
REFLECT_CLASS(QuizGame, promenade::DataObject)
    .field("itemPrefab", &QuizGame::itemPrefab)
    .field("isVisualQuiz", &QuizGame::isVisualQuiz)
    .field("question", &QuizGame::question)
    .field("items", &QuizGame::items);
