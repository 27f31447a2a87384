#pragma once
// A tooltip on the screen: a copy of tooltipPrefab on the screen's canvas
// (one canvas for all these components), over the hotspot's screen
// position, yOffset canvas units higher, following it while the view turns
// and kept inside the screen.
#include "engine/ui/Canvas.h"
#include "src/interactive/HotSpotTooltipAction.h"

namespace tavrel::actions {

class ShowTooltip : public HotSpotTooltipAction {
 public:
  float yOffset = 50;
  bool adjustSize = true;
  // Show the hotspot's own tooltip text rather than text.
  bool getTextFromElement = false;

  // The canvas the labels go on, found at the first Show.
  static engine::Ref<engine::ui::Canvas>& canvas(engine::World& world = engine::World::Current());

  using HotSpotTooltipAction::Show;
  void Show(hotspots::HotSpot* hotspot) override;

 protected:
  void Follow(hotspots::HotSpot& hotspot) override;

 private:
  REFLECTED(ShowTooltip);
};

}  // namespace tavrel::actions
