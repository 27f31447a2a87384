/*
 * Works out the alpha and input switches that apply to an object by walking from it to the top of
 * the hierarchy. The three static queries share one walk and differ only in their visitor: alpha
 * is multiplied across the groups, while either switch is settled by the first group that turns it
 * off.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

namespace {

// Visits the enabled groups from the object upwards until one ignores its
// parents or the visitor returns false.
template <class Visit>
void ForEachGroupAbove(const GameObject& object, Visit visit) {
  for (const GameObject* at = &object; at; at = at->parent()) {
    bool last = false;
    for (CanvasGroup* group : at->GetComponents<CanvasGroup>()) {
      // A disabled group is skipped whole, so its ignoreParentGroups does not stop the walk
      // either.
      if (!group->enabled()) continue;
      if (!visit(*group)) return;
      last = last || group->ignoreParentGroups();
    }
    // Checked only after the object's whole list, so that other groups on the same object still
    // count whatever their order.
    if (last) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { _alpha = Mathf::Clamp01(alpha); }

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float alpha = 1;
  // Two nested groups at 0.5 give 0.25; without groups the result stays 1.
  ForEachGroupAbove(object, [&](const CanvasGroup& group) {
    alpha *= group.alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allowed = true;
  // The assignment is also the visitor's return value: the first false ends the walk and remains
  // the answer.
  ForEachGroupAbove(object, [&](const CanvasGroup& group) { return allowed = group.interactable(); });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  bool allowed = true;
  ForEachGroupAbove(object, [&](const CanvasGroup& group) { return allowed = group.blocksRaycasts(); });
  return allowed;
}

}  // namespace engine::ui

REFLECT_CLASS(engine::ui::CanvasGroup, engine::Component)
    .property("alpha", &engine::ui::CanvasGroup::alpha, &engine::ui::CanvasGroup::SetAlpha)
    .property("interactable", &engine::ui::CanvasGroup::interactable, &engine::ui::CanvasGroup::SetInteractable)
    .property("blocksRaycasts", &engine::ui::CanvasGroup::blocksRaycasts, &engine::ui::CanvasGroup::SetBlocksRaycasts)
    .property("ignoreParentGroups", &engine::ui::CanvasGroup::ignoreParentGroups, &engine::ui::CanvasGroup::SetIgnoreParentGroups)
    .method("SetAlpha", &engine::ui::CanvasGroup::SetAlpha)
    .method("SetInteractable", &engine::ui::CanvasGroup::SetInteractable)
    .method("SetBlocksRaycasts", &engine::ui::CanvasGroup::SetBlocksRaycasts);
