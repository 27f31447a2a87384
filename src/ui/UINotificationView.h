#pragma once
// The view that tells the visitor they have reached a POI. Once the proximity
// watcher has set the closest-POI variable, ShowAppropriateView runs the
// response bound to that POI, then raises exactly one event: the full-screen
// picture for the one POI that has a picture instead of a panorama, the
// panorama for every other.
#include <map>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/ui/UIView.h"

namespace promenade {

class Content;
class ContentVariable;
class Event;
class ResponseHolder;

class UINotificationView : public UIView {
 public:
  // The POI shown as a full-screen picture.
  static constexpr std::string_view kFullscreenSpritePOI = "VAL_8_Maison_Tisserand";

  void ShowAppropriateView();

  engine::Ref<Event> showPanoramaEvent;
  engine::Ref<Event> showFullscreenSpriteEvent;
  engine::Ref<ContentVariable> closestPOIVariable;
  // Filled in the scene: what to run for each POI.
  std::map<engine::Ref<Content>, engine::Ref<ResponseHolder>> _bindings;

 private:
  REFLECTED(UINotificationView);
  void RunBinding() const;
  void RaiseEventFor(const Content& poi) const;

  engine::Ref<Content> _closestPOI;  // the POI the last call handled
};

}  // namespace promenade
