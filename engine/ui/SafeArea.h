#pragma once
// Keeps its rectangle on the part of the screen that no notch, camera
// cut-out or rounded corner covers (Screen::safeArea): its anchors follow the
// safe area within its parent's rectangle, with no offsets, on every layout
// pass, so also at once when the screen changes. A screen's content goes
// below it, its background beside it, to reach the edges.
#include <optional>

#include "engine/core/Rect.h"
#include "engine/scene/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

class RectTransform;

class SafeArea : public Component, public ILayoutSelfController {
 public:
  void SetLayoutHorizontal() override { Follow(0); }
  void SetLayoutVertical() override { Follow(1); }

  // The safe area within the parent of a component's rectangle, as anchors
  // (fractions of the parent from its bottom-left); none without a parent
  // rectangle or when the screen point cannot be mapped into it.
  static std::optional<Rect> SafeAnchorsIn(const Component& child);

 protected:
  void OnEnable() override;

 private:
  void Follow(int axis);
};

}  // namespace engine::ui
