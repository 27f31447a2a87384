/*
 * Holds what layout groups share: finding the children to arrange, storing the totals reported to
 * the parent, and turning a distance from the left or top into a child's anchors and anchored
 * position. Axis 0 is horizontal and 1 vertical throughout.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutUtility.h"

namespace engine::ui {

// The cast is to a reference, so a group on an object without a RectTransform throws
// std::bad_cast.
RectTransform& LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform&>(transform()); }

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
  std::vector<RectTransform*> children;
  for (const auto& child : gameObject().children()) {
    if (child->destroyed() || !child->activeInHierarchy()) continue;
    auto* rect = dynamic_cast<RectTransform*>(&child->transform());
    if (rect && !LayoutUtility::IgnoresLayout(*rect)) children.push_back(rect);
  }
  return children;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  _totalMin[axis] = totalMin;
  _totalPreferred[axis] = totalPreferred;
  _totalFlexible[axis] = totalFlexible;
}

// The space left over is shared out by the alignment. With 300 available, padding of 10 on both
// sides and content of 200, the surplus is 80, and an alignment of 0.5 starts the content at 10 +
// 40 = 50. Content too large makes the surplus negative, so any alignment above 0 starts it before
// the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  float available = rectTransform().rect().size()[axis];
  float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) {
  child.SetAnchorMin({0, 1});
  child.SetAnchorMax({0, 1});
  Vector2 anchored = child.anchoredPosition();
  float size = child.sizeDelta()[axis];
  // Positions count downwards from the top but y grows upwards, hence the signs: position 10, size
  // 40 and pivot 0.5 give -10 - 20 = -30. sizeDelta is the full size here because the anchors now
  // coincide.
  anchored[axis] = axis == 0 ? position + size * child.pivot()[axis] : -position - size * (1 - child.pivot()[axis]);
  child.SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position,
                                      size);
}

}  // namespace engine::ui

REFLECT_RECORD(engine::ui::RectOffset)
    .field("left", &engine::ui::RectOffset::left)
    .field("right", &engine::ui::RectOffset::right)
    .field("top", &engine::ui::RectOffset::top)
    .field("bottom", &engine::ui::RectOffset::bottom);
REFLECT_CLASS(engine::ui::LayoutGroup, engine::Component).field("padding", &engine::ui::LayoutGroup::padding).field("childAlignment", &engine::ui::LayoutGroup::childAlignment);
