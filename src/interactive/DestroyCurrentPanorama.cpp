/*
 * Reaches the panorama through the element and destroys its whole game object; without an element
 * or a panorama nothing happens.
 */
#include "src/interactive/DestroyCurrentPanorama.h"

#include "engine/reflect/Reflect.h"

namespace tavrel::actions {

void DestroyCurrentPanorama::InvokeAction(elements::InteractiveElement* element) {
  if (Pano* current = element ? element->pano() : nullptr) world().Destroy(current->gameObject());
}

}  // namespace tavrel::actions

REFLECT_CLASS(tavrel::actions::DestroyCurrentPanorama, tavrel::actions::TransitionAction);
