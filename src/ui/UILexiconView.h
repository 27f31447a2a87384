#pragma once
// The lexicon's words, one entry per TEXT content under the scroll view's
// content rectangle, added once before the view's first frame. The view keeps
// no list of them: every Populate adds a full set.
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

class Lexicon;

class UILexiconView : public UIView {
 public:
  void Populate();

  engine::Ref<Lexicon> _lexicon;
  engine::Ref<engine::ui::ScrollRect> _scrollRect;
  engine::Ref<engine::GameObject> _lexiconEntryPrefab;

 protected:
  void Start() override;

 private:
  REFLECTED(UILexiconView);
};

}  // namespace promenade
