/*
 * Holds the per-world record of the shown tooltip and the steps its kinds share. A kind's Show is
 * expected to call Prepare, then AddLabel for each label; Update then passes the owner to Follow
 * every frame until Hide, or the loss of the hotspot or component, removes the labels.
 */
#include "src/interactive/HotSpotTooltipAction.h"

#include <stdexcept>

#include "engine/assets/Instantiate.h"
#include "engine/reflect/Reflect.h"
#include "src/interactive/HotSpot.h"

namespace tavrel::actions {

HotSpotTooltipAction::Shown& HotSpotTooltipAction::shown(engine::World& world) { return world.State<Shown>(); }

hotspots::HotSpot* HotSpotTooltipAction::owner(engine::World& world) { return shown(world).owner.get(); }

// Two labels, as with two cameras, give null just as no label does.
engine::GameObject* HotSpotTooltipAction::instance(engine::World& world) {
  const Shown& now = shown(world);
  return now.labels.size() == 1 ? now.labels.front().get() : nullptr;
}

void HotSpotTooltipAction::Show(elements::InteractiveElement* element) {
  Show(dynamic_cast<hotspots::HotSpot*>(element));
}

void HotSpotTooltipAction::Prepare() {
  // Checked before anything is removed, so a failed Show leaves the current label in place.
  if (!tooltipPrefab) throw std::invalid_argument("Tooltip prefab can not be null");
  RemoveShown();
}

engine::GameObject& HotSpotTooltipAction::AddLabel(engine::Transform& parent) {
  engine::GameObject& label = engine::Instantiate(*tooltipPrefab, &parent);
  Shown& now = shown(world());
  now.labels.emplace_back(&label);
  now.shownBy = this;
  return label;
}

// Works on the shared record, so it also removes labels that another component added. Labels
// already destroyed are skipped.
void HotSpotTooltipAction::RemoveShown() {
  Shown& now = shown(world());
  for (const engine::Ref<engine::GameObject>& label : now.labels)
    if (label) world().Destroy(*label);
  now.labels.clear();
  now.shownBy = nullptr;
}

bool HotSpotTooltipAction::showsLabel() const {
  const Shown& now = shown(world());
  return now.shownBy == this && !now.labels.empty();
}

void HotSpotTooltipAction::Hide(elements::InteractiveElement* element) {
  Shown& now = shown(world());
  // If the pointer has moved from hotspot A to B and B's label is up, a late Hide for A stops
  // here.
  if (!element || now.owner.get() != element || now.labels.empty()) return;
  RemoveShown();
  now.owner = nullptr;
}

void HotSpotTooltipAction::Update() {
  if (!showsLabel()) return;
  Shown& now = shown(world());
  // The owner can go without a pointer exit, so its label is cleaned up here.
  if (!now.owner) {
    RemoveShown();
    return;
  }
  Follow(*now.owner);
}

void HotSpotTooltipAction::OnDestroy() {
  // The test keeps a component that goes away from removing a label shown by another.
  if (showsLabel()) RemoveShown();
}

}  // namespace tavrel::actions

using tavrel::actions::HotSpotTooltipAction;
REFLECT_CLASS(HotSpotTooltipAction, tavrel::actions::HotSpotAction)
    .field("tooltipPrefab", &HotSpotTooltipAction::tooltipPrefab)
    .field("text", &HotSpotTooltipAction::text)
    .method("Show", static_cast<void (HotSpotTooltipAction::*)(tavrel::elements::InteractiveElement*)>(
                        &HotSpotTooltipAction::Show))
    .method("Hide", &HotSpotTooltipAction::Hide);
