/*
 * Shows one text label for a hotspot on a canvas kept in the world's state, so every component of
 * this kind in a world shares it. Show picks the text, adds the label, records the hotspot as
 * owner and calls Follow for the first placement. Follow takes the hotspot's screen point afresh
 * on each call.
 */
#include "src/interactive/ShowTooltip.h"

#include "engine/reflect/Reflect.h"
#include "src/interactive/HotSpot.h"
#include "src/interactive/ScreenCanvas.h"
#include "src/interactive/ScreenLabel.h"

namespace tavrel::actions {

namespace {
struct SharedCanvas {
  engine::Ref<engine::ui::Canvas> canvas;
};
}  // namespace

engine::Ref<engine::ui::Canvas>& ShowTooltip::canvas(engine::World& world) { return world.State<SharedCanvas>().canvas; }

void ShowTooltip::Show(hotspots::HotSpot* hotspot) {
  Prepare();
  engine::Ref<engine::ui::Canvas>& screen = canvas(world());
  if (!screen) screen = &elements::ScreenCanvas(world());
  const std::string& shownText = getTextFromElement && hotspot ? hotspot->tooltip : text;
  // The canvas is already looked up by now, so canvas() can be filled although no label is made.
  if (!hotspot || shownText.empty()) return;
  engine::GameObject& label = AddLabel(screen->transform());
  shown(world()).owner = hotspot;
  SetScreenLabelText(label, shownText, adjustSize);
  Follow(*hotspot);
}

void ShowTooltip::Follow(hotspots::HotSpot& hotspot) {
  engine::ui::Canvas* screen = canvas(world()).get();
  engine::GameObject* label = instance(world());
  // Either object may have gone since Show, and both are dereferenced below.
  if (!screen || !label) return RemoveShown();
  PlaceScreenLabel(*label, *screen, hotspot.ScreenPoint(), yOffset);
}

}  // namespace tavrel::actions

using tavrel::actions::ShowTooltip;
REFLECT_CLASS(ShowTooltip, tavrel::actions::HotSpotTooltipAction)
    .field("yOffset", &ShowTooltip::yOffset)
    .field("adjustSize", &ShowTooltip::adjustSize)
    .field("getTextFromElement", &ShowTooltip::getTextFromElement);
