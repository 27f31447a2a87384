/*
 * Shows one label per camera of a rig, all with the same text, and places each where its camera
 * sees the hotspot. Labels and cameras are paired by index alone: Show adds the labels in camera
 * order and Follow walks both lists together.
 */
#include "src/interactive/ShowTooltipMultiCamera.h"

#include "engine/reflect/Reflect.h"
#include "src/interactive/HotSpot.h"
#include "src/interactive/ScreenCanvas.h"
#include "src/interactive/ScreenLabel.h"

namespace tavrel::actions {

bool ShowTooltipMultiCamera::hasInstances(engine::World& world) {
  const Shown& now = shown(world);
  // The record of what is shown is not tied to this class, so the cast tells whether this kind
  // made the labels; an empty shownBy gives false.
  return !now.labels.empty() && dynamic_cast<ShowTooltipMultiCamera*>(now.shownBy.get());
}

std::vector<engine::GameObject*> ShowTooltipMultiCamera::instances(engine::World& world) {
  std::vector<engine::GameObject*> labels;
  if (!hasInstances(world)) return labels;
  for (const engine::Ref<engine::GameObject>& label : shown(world).labels) labels.push_back(label.get());
  return labels;
}

void ShowTooltipMultiCamera::Show(hotspots::HotSpot* hotspot) {
  Prepare();
  if (!_canvas) _canvas = &elements::ScreenCanvas(world());
  if (!hotspot || !multiCamera || multiCamera->cameras.empty()) return;
  // An empty camera slot gets a label too, which keeps label i with camera i.
  for (std::size_t i = 0; i < multiCamera->cameras.size(); ++i) SetScreenLabelText(AddLabel(_canvas->transform()), text, adjustSize);
  shown(world()).owner = hotspot;
  Follow(*hotspot);
}

void ShowTooltipMultiCamera::Follow(hotspots::HotSpot& hotspot) {
  const auto& labels = shown(world()).labels;
  if (!_canvas || !multiCamera) return RemoveShown();
  const auto& cameras = multiCamera->cameras;
  // The rig may have changed since Show: with 3 labels and 2 cameras the third label is not moved.
  for (std::size_t i = 0; i < labels.size() && i < cameras.size(); ++i)
    if (labels[i]) {
      // A camera of the rig gone leaves its label where it was last seen.
      if (cameras[i]) PlaceScreenLabel(*labels[i], *_canvas, hotspot.ScreenPoint(cameras[i].get()), yOffset);
    }
}

}  // namespace tavrel::actions

using tavrel::actions::ShowTooltipMultiCamera;
REFLECT_CLASS(ShowTooltipMultiCamera, tavrel::actions::HotSpotTooltipAction)
    .field("multiCamera", &ShowTooltipMultiCamera::multiCamera)
    .field("yOffset", &ShowTooltipMultiCamera::yOffset)
    .field("adjustSize", &ShowTooltipMultiCamera::adjustSize);
