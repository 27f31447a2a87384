/*
 * Shows a hotspot's tooltip as a text label placed in the world. Show picks the text, adds the
 * label, records the hotspot as its owner and places it through Follow, which works out the
 * position from the hotspot's current pan and tilt.
 */
#include "src/interactive/ShowTextMeshTooltip.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/TextMesh.h"
#include "src/interactive/HotSpot.h"
#include "src/interactive/HotSpotManager.h"
#include "src/viewer/PanoRenderer.h"

namespace tavrel::actions {

void ShowTextMeshTooltip::Show(hotspots::HotSpot* hotspot) {
  Prepare();
  const std::string& shownText = getTextFromElement && hotspot ? hotspot->tooltip : text;
  // Prepare has already run by now, even when there is no hotspot or no text to show.
  if (!hotspot || shownText.empty()) return;
  engine::GameObject& label = AddLabel(transform());
  shown(world()).owner = hotspot;
  // Follow fetches the label through instance(), so this has to come after AddLabel.
  Follow(*hotspot);
  if (auto* mesh = label.GetComponentInChildren<engine::ui::TextMesh>(true)) mesh->SetText(shownText);
}

void ShowTextMeshTooltip::Follow(hotspots::HotSpot& hotspot) {
  engine::GameObject* label = instance(world());
  hotspots::HotSpotManager* manager = hotspot.manager();
  renderers::PanoRenderer* renderer = manager ? manager->panoRenderer() : nullptr;
  if (!label || !renderer) return;
  engine::Transform& placed = label->transform();
  placed.SetPosition(renderer->GetWorldPosition(renderer->ConversionPan(hotspot.pan()), hotspot.tilt() + tiltOffset));
  // Pulls the label 5 percent towards its parent's origin: a local distance of 100 becomes 95.
  placed.SetLocalPosition(placed.localPosition() * 0.95f);
  placed.LookAt(placed.localPosition() * 10.0f);
}

}  // namespace tavrel::actions

using tavrel::actions::ShowTextMeshTooltip;
REFLECT_CLASS(ShowTextMeshTooltip, tavrel::actions::HotSpotTooltipAction)
    .field("tiltOffset", &ShowTextMeshTooltip::tiltOffset)
    .field("getTextFromElement", &ShowTextMeshTooltip::getTextFromElement);
