#pragma once
// The base of layout groups: a controller that places and sizes its child
// rectangles inside its own rectangle less the padding, and reports the sizes
// it needs to its own parent's layout.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  float minWidth() const override { return _totalMin[0]; }
  float preferredWidth() const override { return _totalPreferred[0]; }
  float flexibleWidth() const override { return _totalFlexible[0]; }
  float minHeight() const override { return _totalMin[1]; }
  float preferredHeight() const override { return _totalPreferred[1]; }
  float flexibleHeight() const override { return _totalFlexible[1]; }

 protected:
  RectTransform& rectTransform() const;
  // The active child rectangles that take part in the layout, in order.
  std::vector<RectTransform*> RectChildren() const;
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float totalMinSize(int axis) const { return _totalMin[axis]; }
  float totalPreferredSize(int axis) const { return _totalPreferred[axis]; }
  float totalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
  // Where content of the given size (padding excluded) starts along the axis.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Places a child from the upper-left corner; with a size, sizes it too.
  static void SetChildAlongAxis(RectTransform& child, int axis, float position);
  static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);

 private:
  Vector2 _totalMin{0, 0};
  Vector2 _totalPreferred{0, 0};
  Vector2 _totalFlexible{0, 0};
};

}  // namespace engine::ui
