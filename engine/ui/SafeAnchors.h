#pragma once
// Along each axis on which its rectangle stretches (its anchors, as the scene
// gave them, differ), maps them into the part of its parent that the
// screen's safe area covers, and keeps its offsets: a side sheet pinned to
// the right edge and stretching from top to bottom keeps clear of a notch at
// the top, and its size and its slide, which still hides it wholly beyond the
// edge it is pinned to. SafeArea instead fills the safe area.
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
