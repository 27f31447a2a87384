#pragma once
// The action of a direction arrow between linked panoramas: after its before
// transition, the panorama display shows the linked panorama on the same
// panorama object (the viewpoint keeps looking where it looked).
#include "engine/core/Ref.h"
#include "src/data/Panorama.h"
#include "src/interactive/TransitionAction.h"

namespace promenade {

class PanoramaDisplay;

class ShowLinkedPanorama : public tavrel::actions::TransitionAction {
 public:
  engine::Ref<PanoramaDisplay> display;
  engine::Ref<Panorama> panorama;

  void InvokeAction(tavrel::elements::InteractiveElement* element) override;

 private:
  REFLECTED(ShowLinkedPanorama);
};

}  // namespace promenade
