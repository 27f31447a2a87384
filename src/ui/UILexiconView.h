#pragma once
// The lexicon's words, one entry per TEXT content under the scroll view's
// content rectangle, added once before the view's first frame. Populate keeps
// no list of them: every call adds a full set. Refill lists them afresh, in
// the current language (responses call it when the view opens and when the
// language changes), and makes sure a word is chosen, so the definition pane
// that shows the chosen word never starts blank; MarkChosenWord colours the
// chosen word's entry.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/ui/UIView.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class ScrollRect;
}

namespace promenade {

class ContentVariable;
class Lexicon;

class UILexiconView : public UIView {
 public:
  void Populate();
  // Replaces every entry with a fresh set, then chooses the first word when
  // the current one is none of them, then marks it.
  void Refill();
  // The chosen word's entry picture takes _chosenWordColor, the others the
  // template's colour.
  void MarkChosenWord();

  engine::Ref<Lexicon> _lexicon;
  engine::Ref<engine::ui::ScrollRect> _scrollRect;
  engine::Ref<engine::GameObject> _lexiconEntryPrefab;
  // The word the entries set (their _variableToSet); may be empty.
  engine::Ref<ContentVariable> _currentWordVariable;
  engine::Color _chosenWordColor{0.71f, 0.4f, 0.11f, 1};

 protected:
  void Start() override;

 private:
  REFLECTED(UILexiconView);
  void ChooseAWordIfNone();

  std::vector<engine::Ref<engine::GameObject>> _words;  // the entries of the last Refill
};

}  // namespace promenade
