#pragma once
// A fading group: an alpha that multiplies the alpha of every graphic below it,
// and switches for whether the elements below take input (interactable) and
// whether they catch pointer rays (blocksRaycasts; when off, a click passes
// through to whatever lies behind). Nested groups multiply their alphas and
// combine their switches, up to a group that ignores its parent groups.
#include "engine/scene/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  float alpha() const { return _alpha; }
  // Clamped to [0, 1].
  void SetAlpha(float alpha);
  bool interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  bool blocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
  bool ignoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

  // What the enabled groups on the object and above it make of it.
  static float EffectiveAlpha(const GameObject& object);
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);

 private:
  float _alpha = 1;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace engine::ui
