#pragma once
// A hotspot's hover label: shown by Show (bound to pointer enter), removed by
// Hide (pointer exit, which a click also raises first). All kinds share one
// owner (the hotspot whose label is shown) and its labels, so at most one
// tooltip shows at a time: a new Show first removes whatever is shown, and a
// late Hide for another hotspot changes nothing. Only the component that
// showed a label moves it each frame; a label whose hotspot or whose
// component goes is removed.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/interactive/HotSpotAction.h"

namespace tavrel::actions {

class HotSpotTooltipAction : public HotSpotAction {
 public:
  engine::Ref<engine::GameObject> tooltipPrefab;
  std::string text;

  // The hotspot whose label is shown, and the single label (none for the
  // multi-camera kind, whose labels are its own).
  static hotspots::HotSpot* owner(engine::World& world = engine::World::Current());
  static engine::GameObject* instance(engine::World& world = engine::World::Current());

  virtual void Hide(elements::InteractiveElement* element);
  void Show(elements::InteractiveElement* element);
  // Throws std::invalid_argument "Tooltip prefab can not be null" without a template.
  virtual void Show(hotspots::HotSpot* hotspot) = 0;
  using HotSpotAction::Invoke;
  void Invoke(hotspots::HotSpot* hotspot) override { Show(hotspot); }

 protected:
  struct Shown {
    engine::Ref<hotspots::HotSpot> owner;
    std::vector<engine::Ref<engine::GameObject>> labels;  // one, or one per camera
    engine::Ref<HotSpotTooltipAction> shownBy;
  };
  static Shown& shown(engine::World& world);

  // The label template is set, else the error; then whatever is shown goes.
  void Prepare();
  // A copy of the template under parent, counted as shown by this component.
  engine::GameObject& AddLabel(engine::Transform& parent);
  void RemoveShown();
  bool showsLabel() const;
  // Moves the labels this component shows with their hotspot.
  virtual void Follow(hotspots::HotSpot& hotspot) = 0;

  void Update() override;
  void OnDestroy() override;

 private:
  REFLECTED(HotSpotTooltipAction);
};

}  // namespace tavrel::actions
