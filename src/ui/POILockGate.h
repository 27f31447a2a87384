#pragma once
// Opens a place announced by proximity or tapped on the map, unless a child
// reaches it while it is still locked: then it shows why, and which game
// opens it, instead. An arrival goes through CheckAnnouncedPOI first, and the
// show-panorama listener calls OpenAnnouncedPOI (the notification view itself
// stays as it is); a map marker's feature calls OpenPOI with its place from
// its click response. A place is locked while the content it is unlocked by
// (the game to play first, whose lock that game clears) is locked, which is
// the rule of the places list: for a child a place's button is usable exactly
// when that content is not locked.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/Response.h"
#include "engine/scene/Component.h"
#include "src/data/Localized.h"

namespace engine::ui {
class Text;
}

namespace promenade {

class Content;
class ContentVariable;
class UIMain;
class UIView;

class POILockGate : public engine::Component {
 public:
  struct PlaceLock {
    engine::Ref<Content> poi;
    engine::Ref<Content> unlockedBy;  // the game to play first
  };

  // Sets the current POI to the announced one, or, for a child at a locked
  // place, writes the reason into _reasonText and shows _lockedView.
  void OpenAnnouncedPOI();
  // For an arrival, before anything of it happens: runs _onAnnouncedPOIOpen
  // when the announced POI may open, or else explains its lock, so that a
  // locked place is neither announced nor marked seen.
  void CheckAnnouncedPOI();
  // The same for the given POI.
  void OpenPOI(Content* poi);
  // Whether the current audience may not open the POI yet, and by which content.
  const Content* LockOf(const Content& poi) const;

  engine::Ref<ContentVariable> _announcedPOIVariable;
  engine::Ref<ContentVariable> _currentPOIVariable;
  std::vector<PlaceLock> _locks;
  engine::Ref<UIMain> _main;
  engine::Ref<UIView> _lockedView;
  engine::Ref<engine::ui::Text> _reasonText;
  // "{place}" stands for the place's title, "{game}" for the game's.
  Localized<std::string> _reason;
  engine::Response<> _onAnnouncedPOIOpen;

 private:
  Content* AnnouncedPOI() const;
  void Explain(const Content& poi, const Content& lock);
};

}  // namespace promenade
