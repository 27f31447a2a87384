/*
 * Turns the current content group into entries sorted under four sections. Populate removes the
 * entries of the previous group, switches on the sections it needs, spawns one entry per listed
 * content and finally switches off the sections left without content. Two lookups map a content
 * type to its section and to its template, and _spawnedEntries remembers what has to be destroyed
 * next time.
 */
#include "src/ui/UIMultiContentView.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "src/data/ContentGroup.h"
#include "src/data/ContentGroupVariable.h"
#include "src/data/EnumNames.h"
#include "src/ui/UIContentEntry.h"

namespace promenade {

namespace {
using ContentType = Content::ContentType;
// ActivateSections visits just these types, so a type added to the two lookups below must be added
// here too, or its section is never switched on or off.
constexpr std::array kListedTypes = {ContentType::TEXT, ContentType::AUDIO, ContentType::VIDEO, ContentType::GAME};
}  // namespace

void UIMultiContentView::Populate() {
  const ContentGroup* group = _currentContentGroupVariable ? _currentContentGroupVariable->Value().get() : nullptr;
  // Leaving before ClearEntries is what keeps the old entries on screen when there is no group.
  if (!group) return;
  ClearEntries();
  // A section switched off for an earlier group is needed again before its
  // entries are spawned under it.
  ActivateSections(*group, true);
  for (const engine::Ref<Content>& content : *group)
    if (content) CreateEntry(content);
  ActivateSections(*group, false);
}

void UIMultiContentView::ClearEntries() {
  for (const engine::Ref<engine::GameObject>& entry : _spawnedEntries)
    if (entry) world().Destroy(*entry);
  _spawnedEntries.clear();
}

void UIMultiContentView::CreateEntry(const engine::Ref<Content>& content) {
  engine::ui::RectTransform* section = GetSectionFromType(content->type);
  engine::GameObject* prefab = GetPrefabFromType(content->type);
  // Having neither section nor template marks a type as unlisted and is passed over quietly;
  // having just one of them means the scene is half set up, which is logged below.
  if (!section && !prefab) return;  // a kind that is not listed
  if (!section || !prefab) {
    engine::LogError("UIMultiContentView : \"" + gameObject().name() + "\" needs an entry template and a section for " +
                     MemberName(content->type) + " contents");
    return;
  }
  // Recorded so that ClearEntries destroys exactly what was spawned here and leaves other children
  // of the section alone.
  _spawnedEntries.emplace_back(&UIContentEntry::Spawn(*prefab, *section, content));
}

void UIMultiContentView::ActivateSections(const ContentGroup& group, bool used) {
  for (ContentType type : kListedTypes) {
    engine::ui::RectTransform* section = GetSectionFromType(type);
    // For a group with two texts and no audio, the call with used true switches on the read
    // section and leaves the listen section alone; the call with used false does the reverse,
    // switching off the listen section.
    if (section && (group.CountType(type) > 0) == used) section->gameObject().SetActive(used);
  }
}

engine::ui::RectTransform* UIMultiContentView::GetSectionFromType(ContentType type) const {
  switch (type) {
    case ContentType::TEXT: return _readSection.get();
    case ContentType::AUDIO: return _listenSection.get();
    case ContentType::VIDEO: return _watchSection.get();
    case ContentType::GAME: return _playSection.get();
    default: return nullptr;
  }
}

engine::GameObject* UIMultiContentView::GetPrefabFromType(ContentType type) const {
  switch (type) {
    case ContentType::TEXT: return _textEntryPrefab.get();
    case ContentType::AUDIO: return _audioEntryPrefab.get();
    case ContentType::VIDEO: return _videoEntryPrefab.get();
    case ContentType::GAME: return _gameEntryPrefab.get();
    default: return nullptr;
  }
}

}  // namespace promenade

using promenade::UIMultiContentView;
REFLECT_CLASS(UIMultiContentView, promenade::UIView)
    .field("_currentContentGroupVariable", &UIMultiContentView::_currentContentGroupVariable)
    .field("_textEntryPrefab", &UIMultiContentView::_textEntryPrefab)
    .field("_audioEntryPrefab", &UIMultiContentView::_audioEntryPrefab)
    .field("_videoEntryPrefab", &UIMultiContentView::_videoEntryPrefab)
    .field("_gameEntryPrefab", &UIMultiContentView::_gameEntryPrefab)
    .field("_readSection", &UIMultiContentView::_readSection)
    .field("_listenSection", &UIMultiContentView::_listenSection)
    .field("_watchSection", &UIMultiContentView::_watchSection)
    .field("_playSection", &UIMultiContentView::_playSection)
    .method("Populate", &UIMultiContentView::Populate);
