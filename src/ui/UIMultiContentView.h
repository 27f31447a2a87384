#pragma once
// The contents of the current content group, listed in four sections by
// kind: texts to read, audio to listen to, videos to watch, games to play.
// Each content of those kinds gets an entry spawned from its kind's template
// (POI, HOTSPOT, IMAGE and UNKNOWN contents get none); a section with no
// content of its kind is switched off, and one switched off by an earlier
// group comes back when the current group has contents of its kind.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/data/Content.h"
#include "src/ui/UIView.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

namespace promenade {

class ContentGroup;
class ContentGroupVariable;

class UIMultiContentView : public UIView {
 public:
  // Rebuilds the lists from the current group; with no group the entries
  // stay as they are.
  void Populate();

  const std::vector<engine::Ref<engine::GameObject>>& spawnedEntries() const { return _spawnedEntries; }

  engine::Ref<ContentGroupVariable> _currentContentGroupVariable;
  engine::Ref<engine::GameObject> _textEntryPrefab;
  engine::Ref<engine::GameObject> _audioEntryPrefab;
  engine::Ref<engine::GameObject> _videoEntryPrefab;
  engine::Ref<engine::GameObject> _gameEntryPrefab;
  engine::Ref<engine::ui::RectTransform> _readSection;
  engine::Ref<engine::ui::RectTransform> _listenSection;
  engine::Ref<engine::ui::RectTransform> _watchSection;
  engine::Ref<engine::ui::RectTransform> _playSection;

 private:
  REFLECTED(UIMultiContentView);
  // None for the kinds that are not listed.
  engine::ui::RectTransform* GetSectionFromType(Content::ContentType type) const;
  engine::GameObject* GetPrefabFromType(Content::ContentType type) const;
  void ClearEntries();
  void CreateEntry(const engine::Ref<Content>& content);
  // Switches on the sections of the kinds the group holds (used), or off
  // those of the kinds it lacks (not used).
  void ActivateSections(const ContentGroup& group, bool used);

  std::vector<engine::Ref<engine::GameObject>> _spawnedEntries;  // owned until the next Populate
};

}  // namespace promenade
