#include "src/ui/UILexiconView.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "src/data/Content.h"
#include "src/data/Lexicon.h"
#include "src/ui/UIContentEntry.h"

namespace promenade {

void UILexiconView::Start() { Populate(); }

void UILexiconView::Populate() {
  for (const engine::Ref<Content>& entry : _lexicon->Entries())
    if (entry && entry->type == Content::ContentType::TEXT)
      UIContentEntry::Spawn(*_lexiconEntryPrefab, *_scrollRect->content, entry);
}

}  // namespace promenade

using promenade::UILexiconView;
REFLECT_CLASS(UILexiconView, promenade::UIView)
    .field("_lexicon", &UILexiconView::_lexicon)
    .field("_scrollRect", &UILexiconView::_scrollRect)
    .field("_lexiconEntryPrefab", &UILexiconView::_lexiconEntryPrefab)
    .method("Populate", &UILexiconView::Populate);
