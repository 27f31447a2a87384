/*
 * Swaps a panorama for a copy of a template in two steps. Invoke refuses to start without a
 * template and records the current view, then hands over to TransitionAction::Invoke; InvokeAction
 * does the swap and gives the recorded view to the copy.
 */
#include "src/interactive/LoadAnotherPanorama.h"

#include <stdexcept>

#include "engine/assets/Instantiate.h"
#include "engine/reflect/Reflect.h"

namespace tavrel::actions {

void LoadAnotherPanorama::Invoke(elements::InteractiveElement* element) {
  if (!prefab) throw std::invalid_argument("Prefab can not be null");
  // Without an element or a panorama the three values stay as they were, at first pan 0, tilt 0
  // and fov 60.
  if (Pano* current = element ? element->pano() : nullptr) {
    pan = current->pan();
    tilt = current->tilt();
    fov = current->fov();
  }
  TransitionAction::Invoke(element);
}

void LoadAnotherPanorama::InvokeAction(elements::InteractiveElement* element) {
  // This action lives on the element's instance, inside the panorama that
  // goes now: take what the copy needs first.
  engine::Ref<engine::GameObject> replacement = prefab;
  const bool orient = keepOrientation;
  const float savedPan = pan, savedTilt = tilt, savedFov = fov;
  engine::World& world = this->world();
  if (Pano* current = element ? element->pano() : nullptr) world.DestroyImmediate(current->gameObject());
  // Tested again because Invoke's check came before the destruction; without a template nothing
  // takes the old panorama's place.
  if (!replacement) return;
  engine::GameObject& copy = engine::Instantiate(*replacement);
  Pano* next = copy.GetComponentInChildren<Pano>(true);
  if (!next || !orient) return;
  next->SetPan(savedPan);
  next->SetTilt(savedTilt);
  next->SetFov(savedFov);
}

}  // namespace tavrel::actions

using tavrel::actions::LoadAnotherPanorama;
REFLECT_CLASS(LoadAnotherPanorama, tavrel::actions::TransitionAction)
    .field("prefab", &LoadAnotherPanorama::prefab)
    .field("keepOrientation", &LoadAnotherPanorama::keepOrientation);
