#pragma once
// The view that tells the visitor they have reached a POI. Once the proximity
// watcher has set the closest-POI variable, ShowAppropriateView runs the
// response bound to that POI, then raises exactly one event: the full-screen
// picture for the POIs the tour gives a picture on arrival (and for the one
// built-in id older tours rely on), the panorama for every other. Before the
// picture's event it puts the POI's picture in the full-screen sprite
// variable, which the picture screen reads.
#include <map>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/data/Media.h"
#include "src/ui/UIView.h"

namespace promenade {

class Content;
class ContentVariable;
class Event;
class ResponseHolder;
class SpriteVariable;

class UINotificationView : public UIView {
 public:
  // A POI shown as a full-screen picture whatever the tour says.
  static constexpr std::string_view kFullscreenSpritePOI = "VAL_8_Maison_Tisserand";

  void ShowAppropriateView();

  engine::Ref<Event> showPanoramaEvent;
  engine::Ref<Event> showFullscreenSpriteEvent;
  engine::Ref<ContentVariable> closestPOIVariable;
  // Filled in the scene: what to run for each POI.
  std::map<engine::Ref<Content>, engine::Ref<ResponseHolder>> _bindings;
  // Filled in the tour: the POIs that show a picture on arrival, with their picture.
  std::map<engine::Ref<Content>, engine::Ref<Sprite>> _fullscreenSprites;
  engine::Ref<SpriteVariable> fullscreenSpriteVariable;  // may be empty

 private:
  REFLECTED(UINotificationView);
  void RunBinding() const;
  void RaiseEventFor(const Content& poi) const;

  engine::Ref<Content> _closestPOI;  // the POI the last call handled
};

}  // namespace promenade
