#pragma once
// Maps its rectangle's anchors, as the scene gave them, into the part of its
// parent that the screen's safe area covers, and keeps its offsets: a panel
// pinned to an edge (a side sheet that slides in) keeps its size and its
// slide and stays clear of a notch. SafeArea instead fills the safe area.
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

class SafeAnchors : public Component, public ILayoutSelfController {
 public:
  void SetLayoutHorizontal() override { Follow(0); }
  void SetLayoutVertical() override { Follow(1); }

 protected:
  void OnEnable() override;

 private:
  void Follow(int axis);

  // The anchors as the scene gave them, read at the first layout.
  std::optional<Vector2> _anchorMin, _anchorMax;
};

}  // namespace engine::ui
