/*
 * Builds the word list by spawning entries under the scroll content, and ties it to the
 * current-word variable. Refill is the full path: it marks the old children for destruction,
 * spawns a new set, records just that set in _words, then picks and colours the chosen word.
 * Choosing and marking both walk _words, so they have nothing to work on until a Refill has run.
 */
#include "src/ui/UILexiconView.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "src/data/Content.h"
#include "src/data/ContentVariable.h"
#include "src/data/Lexicon.h"
#include "src/ui/UIContentEntry.h"

namespace promenade {

namespace {

// Null when the entry has no UIContentEntry; the pointer is borrowed from the entry, which keeps
// the content.
Content* WordOf(const engine::GameObject& entry) {
  const auto* found = entry.GetComponentInChildren<UIContentEntry>(true);
  return found ? found->attachedContent.get() : nullptr;
}

}  // namespace

// A view refilled before its first frame (opened for the first time) has its words already.
void UILexiconView::Start() {
  if (_words.empty()) Populate();
}

void UILexiconView::Populate() {
  for (const engine::Ref<Content>& entry : _lexicon->Entries())
    if (entry && entry->type == Content::ContentType::TEXT)
      UIContentEntry::Spawn(*_lexiconEntryPrefab, *_scrollRect->content, entry);
}

void UILexiconView::Refill() {
  engine::Transform& list = *_scrollRect->content;
  for (int i = 0; i < list.childCount(); ++i) world().Destroy(list.GetChild(i).gameObject());
  // With 5 old entries and 5 new ones, first is 5 and the loop below records children 5 to 9;
  // taking the count after Populate would record none.
  const int first = list.childCount();  // the old ones go at the end of the frame
  Populate();
  _words.clear();
  for (int i = first; i < list.childCount(); ++i) _words.emplace_back(&list.GetChild(i).gameObject());
  ChooseAWordIfNone();
  MarkChosenWord();
}

void UILexiconView::ChooseAWordIfNone() {
  if (!_currentWordVariable || _words.empty()) return;
  const engine::Ref<Content> chosen = _currentWordVariable->Value();
  const bool listed = std::any_of(_words.begin(), _words.end(), [&](const engine::Ref<engine::GameObject>& word) {
    return word && WordOf(*word) == chosen.get();
  });
  // An empty choice is tested on its own because it would compare equal to an entry without a word
  // and pass as listed. A choice still in the list is kept, so refilling doesn't move the reader
  // to another word.
  if (!chosen || !listed) _currentWordVariable->SetValue(WordOf(*_words.front()));
}

void UILexiconView::MarkChosenWord() {
  const auto* templatePicture = _lexiconEntryPrefab ? _lexiconEntryPrefab->GetComponent<engine::ui::Image>() : nullptr;
  // The plain colour comes from the template, since an entry's own picture may still carry the
  // chosen colour from an earlier call.
  const engine::Color plain = templatePicture ? templatePicture->color() : engine::Color::white();
  const engine::Ref<Content> chosen = _currentWordVariable ? _currentWordVariable->Value() : nullptr;
  for (const engine::Ref<engine::GameObject>& word : _words) {
    if (!word) continue;
    auto* picture = word->GetComponent<engine::ui::Image>();
    const bool isChosen = chosen && WordOf(*word) == chosen.get();
    if (picture) picture->SetColor(isChosen ? _chosenWordColor : plain);
  }
}

}  // namespace promenade

using promenade::UILexiconView;
REFLECT_CLASS(UILexiconView, promenade::UIView)
    .field("_lexicon", &UILexiconView::_lexicon)
    .field("_scrollRect", &UILexiconView::_scrollRect)
    .field("_lexiconEntryPrefab", &UILexiconView::_lexiconEntryPrefab)
    .field("_currentWordVariable", &UILexiconView::_currentWordVariable)
    .field("_chosenWordColor", &UILexiconView::_chosenWordColor)
    .method("Populate", &UILexiconView::Populate)
    .method("Refill", &UILexiconView::Refill)
    .method("MarkChosenWord", &UILexiconView::MarkChosenWord);
