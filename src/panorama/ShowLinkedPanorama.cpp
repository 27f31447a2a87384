/*
 * Passes the arrow's target panorama on to the display once the transition runs its action.
 * Without a display the action does nothing, and the element argument goes unused.
 */
#include "src/panorama/ShowLinkedPanorama.h"

#include "engine/reflect/Reflect.h"
#include "src/panorama/PanoramaDisplay.h"

namespace promenade {

void ShowLinkedPanorama::InvokeAction(tavrel::elements::InteractiveElement*) {
  if (display) display->ShowLinkedPanorama(panorama.get());
}

}  // namespace promenade

using promenade::ShowLinkedPanorama;
REFLECT_CLASS(ShowLinkedPanorama, tavrel::actions::TransitionAction)
    .field("display", &ShowLinkedPanorama::display)
    .field("panorama", &ShowLinkedPanorama::panorama);
