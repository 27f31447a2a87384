/*
 * Decides whether a place may open, either the announced one or one passed in. Both routes ask
 * LockOf, which returns the content still holding the place shut, or null. With null the current
 * POI variable is set or the open response runs; otherwise Explain fills in the reason and shows
 * the locked view. No lock is changed here, only read.
 */
#include "src/ui/POILockGate.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "src/data/Content.h"
#include "src/data/ContentVariable.h"
#include "src/ui/UIMain.h"
#include "src/ui/UIView.h"

namespace promenade {

namespace {

void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
  // The search resumes behind the inserted value, so a title that contains the placeholder itself
  // is not replaced again without end. In "Play {game}" the match is at 5; a title of 5 letters
  // moves the search on to 10.
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

}  // namespace

Content* POILockGate::AnnouncedPOI() const {
  if (!_announcedPOIVariable) {
    engine::LogError("POILockGate : Announced POI Variable reference is required");
    return nullptr;
  }
  return _announcedPOIVariable->Value().get();
}

void POILockGate::OpenAnnouncedPOI() {
  if (Content* poi = AnnouncedPOI()) OpenPOI(poi);
}

void POILockGate::CheckAnnouncedPOI() {
  Content* poi = AnnouncedPOI();
  if (!poi) return;
  // Only the response runs for an open place; the current POI stays unchanged until
  // OpenAnnouncedPOI or OpenPOI is called.
  if (const Content* lock = LockOf(*poi)) return Explain(*poi, *lock);
  _onAnnouncedPOIOpen.Invoke();
}

void POILockGate::OpenPOI(Content* poi) {
  if (!_currentPOIVariable) {
    engine::LogError("POILockGate : Current POI Variable reference is required");
    return;
  }
  // A null place is ignored silently, since LockOf needs a real one.
  if (!poi) return;
  if (const Content* lock = LockOf(*poi)) {
    Explain(*poi, *lock);
    return;
  }
  _currentPOIVariable->SetValue(poi);
}

const Content* POILockGate::LockOf(const Content& poi) const {
  // Locks bind children only; for other audiences every place is open.
  if (Content::CurrentAudience() != Content::Audience::CHILD) return nullptr;
  for (const PlaceLock& lock : _locks)
    if (lock.poi.get() == &poi && lock.unlockedBy && lock.unlockedBy->locked) return lock.unlockedBy.get();
  return nullptr;
}

void POILockGate::Explain(const Content& poi, const Content& lock) {
  if (_reasonText) {
    std::string reason = _reason.CurrentTranslation().value_or("");
    // A missing title falls back to the content's id, so the sentence keeps no gap.
    ReplaceAll(reason, "{place}", poi.Title().value_or(poi.id));
    ReplaceAll(reason, "{game}", lock.Title().value_or(lock.id));
    _reasonText->SetText(reason);
  }
  if (!_lockedView) {
    engine::LogError("POILockGate : Locked View reference is required");
  } else if (_main) {
    // The text is already written by now, so the view appears with its reason. Without a main UI
    // the view is shown directly.
    _main->ShowView(_lockedView.get());
  } else {
    _lockedView->Show();
  }
}

}  // namespace promenade

using promenade::POILockGate;
using PlaceLock = promenade::POILockGate::PlaceLock;
REFLECT_RECORD(PlaceLock).field("poi", &PlaceLock::poi).field("unlockedBy", &PlaceLock::unlockedBy);
REFLECT_CLASS(POILockGate, engine::Component)
    .field("_announcedPOIVariable", &POILockGate::_announcedPOIVariable)
    .field("_currentPOIVariable", &POILockGate::_currentPOIVariable)
    .field("_locks", &POILockGate::_locks)
    .field("_main", &POILockGate::_main)
    .field("_lockedView", &POILockGate::_lockedView)
    .field("_reasonText", &POILockGate::_reasonText)
    .field("_reason", &POILockGate::_reason)
    .field("_onAnnouncedPOIOpen", &POILockGate::_onAnnouncedPOIOpen)
    .required("_announcedPOIVariable")
    .required("_currentPOIVariable")
    .required("_lockedView")
    .method("OpenAnnouncedPOI", &POILockGate::OpenAnnouncedPOI)
    .method("CheckAnnouncedPOI", &POILockGate::CheckAnnouncedPOI)
    .method("OpenPOI", &POILockGate::OpenPOI);
