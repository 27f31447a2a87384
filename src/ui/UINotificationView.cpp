/*
 * Reacts to the visitor's arrival at a POI in two stages, first the response bound to it, then one
 * event that opens a picture or the panorama. Both stages look the POI up in maps keyed by
 * reference, using the copy ShowAppropriateView stores in _closestPOI, so that member must be set
 * before either runs. A missing variable or POI ends the call before anything is run.
 */
#include "src/ui/UINotificationView.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "src/data/Content.h"
#include "src/data/ContentVariable.h"
#include "src/data/Event.h"
#include "src/data/SpriteVariable.h"
#include "src/ui/ResponseHolder.h"

namespace promenade {

void UINotificationView::ShowAppropriateView() {
  if (!closestPOIVariable) {
    engine::LogError("UINotificationView : Closest POI Variable reference is required");
    return;
  }
  _closestPOI = closestPOIVariable->Value();
  if (!_closestPOI) {
    engine::LogError("UINotificationView : " + closestPOIVariable->name() + " holds no POI");
    return;
  }
  RunBinding();
  RaiseEventFor(*_closestPOI);
}

// A POI without a binding still opens: the visitor walked there, and the
// event below is what shows them the place.
void UINotificationView::RunBinding() const {
  auto binding = _bindings.find(_closestPOI);
  // A POI listed with an empty response is treated like one that isn't listed.
  if (binding == _bindings.end() || !binding->second) {
    engine::LogWarning("UINotificationView : POI " + _closestPOI->id + " has no binding");
    return;
  }
  binding->second->Invoke();
}

void UINotificationView::RaiseEventFor(const Content& poi) const {
  const auto picture = _fullscreenSprites.find(_closestPOI);
  // Either condition is enough: the built-in id needs no entry in the map, and in that case the
  // sprite variable is left untouched.
  const bool fullscreen = poi.id == kFullscreenSpritePOI || picture != _fullscreenSprites.end();
  // Set before the event is raised, so whatever the event opens finds this POI's picture in the
  // variable.
  if (picture != _fullscreenSprites.end() && fullscreenSpriteVariable) fullscreenSpriteVariable->SetValue(picture->second);
  const engine::Ref<Event>& event = fullscreen ? showFullscreenSpriteEvent : showPanoramaEvent;
  if (!event) {
    engine::LogError(std::string("UINotificationView : ") +
                     (fullscreen ? "Show Fullscreen Sprite Event" : "Show Panorama Event") + " reference is required");
    return;
  }
  event->Raise();
}

}  // namespace promenade

using promenade::UINotificationView;
REFLECT_CLASS(UINotificationView, promenade::UIView)
    .field("showPanoramaEvent", &UINotificationView::showPanoramaEvent)
    .field("showFullscreenSpriteEvent", &UINotificationView::showFullscreenSpriteEvent)
    .field("closestPOIVariable", &UINotificationView::closestPOIVariable)
    .field("_closestPOI", &UINotificationView::_closestPOI)
    .field("_bindings", &UINotificationView::_bindings)
    .field("_fullscreenSprites", &UINotificationView::_fullscreenSprites)
    .field("fullscreenSpriteVariable", &UINotificationView::fullscreenSpriteVariable)
    .required("closestPOIVariable")
    .method("ShowAppropriateView", &UINotificationView::ShowAppropriateView);
