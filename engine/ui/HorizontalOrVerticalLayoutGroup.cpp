/*
 * Works out and applies the sizes of a row or a column of children, one axis at a time.
 * CalcAlongAxis gathers the children's sizes into the group's totals, and SetChildrenAlongAxis
 * later reads those totals to divide the real size, so the calculation for an axis must come
 * before its placement. Both get each child's figures from GetChildSizes and treat the axis along
 * the row differently from the one across it.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/ui/LayoutUtility.h"

namespace engine::ui {

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(
    const RectTransform& child, int axis) const {
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  ChildSizes sizes{};
  if (controlSize) {
    sizes = {LayoutUtility::GetMinSize(child, axis), LayoutUtility::GetPreferredSize(child, axis),
             LayoutUtility::GetFlexibleSize(child, axis)};
  } else {
    float size = child.sizeDelta()[axis];
    // An uncontrolled child counts with its present size as both minimum and preferred, so it
    // neither shrinks nor grows in the sums.
    sizes = {size, size, 0};
  }
  // Forced expansion gives a child at least one share of the spare room; a larger flexible size is
  // kept.
  if (forceExpand) sizes.flexible = std::max(sizes.flexible, 1.0f);
  return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
  float padding_ = axis == 0 ? padding.horizontal() : padding.vertical();
  float totalMin = padding_, totalPreferred = padding_, totalFlexible = 0;
  // True for the height of a row and the width of a column, where children lie side by side and
  // the largest counts instead of the sum.
  bool acrossTheRow = _isVertical != (axis == 1);
  auto children = RectChildren();
  for (RectTransform* child : children) {
    ChildSizes sizes = GetChildSizes(*child, axis);
    if (acrossTheRow) {
      totalMin = std::max(sizes.min + padding_, totalMin);
      totalPreferred = std::max(sizes.preferred + padding_, totalPreferred);
      totalFlexible = std::max(sizes.flexible, totalFlexible);
    } else {
      totalMin += sizes.min + spacing;
      totalPreferred += sizes.preferred + spacing;
      totalFlexible += sizes.flexible;
    }
  }
  if (!acrossTheRow && !children.empty()) {
    // The loop added a spacing after the last child too: three children at spacing 10 added 30,
    // and 20 is right.
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
  float size = rectTransform().rect().size()[axis];
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  float alignment = AlignmentOnAxis(childAlignment, axis);
  bool acrossTheRow = _isVertical != (axis == 1);
  auto children = RectChildren();
  if (reverseArrangement) std::reverse(children.begin(), children.end());

  if (acrossTheRow) {
    float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    for (RectTransform* child : children) {
      ChildSizes sizes = GetChildSizes(*child, axis);
      // With 180 inside the padding, a child of minimum 50 and preferred 100 gets 100, or the full
      // 180 if it is flexible. A minimum above 180 wins and the child sticks out.
      float required = std::clamp(innerSize, sizes.min, sizes.flexible > 0 ? std::max(size, sizes.min) : sizes.preferred);
      float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // The child keeps its size and is aligned within its slot: a 60 wide child in a slot of
        // 100 at alignment 0.5 moves in by 20.
        SetChildAlongAxis(*child, axis, start + (required - child->sizeDelta()[axis]) * alignment);
      }
    }
    return;
  }

  float position = axis == 0 ? padding.left : padding.top;
  float flexibleMultiplier = 0;
  float surplus = size - totalPreferredSize(axis);
  if (surplus > 0) {
    if (totalFlexibleSize(axis) == 0) {
      // Nobody takes the surplus, so the block of children as a whole is aligned. The total
      // includes the padding, which is taken off to leave the content's length.
      position = GetStartOffset(axis, totalPreferredSize(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
    } else {
      // A surplus of 90 over a flexible total of 3 makes 30 a share, so a child with flexible size
      // 2 grows by 60.
      flexibleMultiplier = surplus / totalFlexibleSize(axis);
    }
  }
  float minToPreferred = 0;
  // Between a total minimum of 100 and preferred of 200, a size of 150 gives 0.5, and a child of
  // 20 to 60 gets 40. Below the minimum it stays 0, so children keep their minimum and overflow.
  // The test above avoids dividing by zero when the totals are equal.
  if (totalMinSize(axis) != totalPreferredSize(axis))
    minToPreferred = Mathf::Clamp01((size - totalMinSize(axis)) / (totalPreferredSize(axis) - totalMinSize(axis)));
  for (RectTransform* child : children) {
    ChildSizes sizes = GetChildSizes(*child, axis);
    float childSize = Mathf::Lerp(sizes.min, sizes.preferred, minToPreferred) + sizes.flexible * flexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, position, childSize);
    } else {
      SetChildAlongAxis(*child, axis, position + (childSize - child->sizeDelta()[axis]) * alignment);
    }
    position += childSize + spacing;
  }
}

}  // namespace engine::ui

REFLECT_CLASS(engine::ui::HorizontalOrVerticalLayoutGroup, engine::ui::LayoutGroup)
    .field("spacing", &engine::ui::HorizontalOrVerticalLayoutGroup::spacing)
    .field("childForceExpandWidth", &engine::ui::HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
    .field("childForceExpandHeight", &engine::ui::HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
    .field("childControlWidth", &engine::ui::HorizontalOrVerticalLayoutGroup::childControlWidth)
    .field("childControlHeight", &engine::ui::HorizontalOrVerticalLayoutGroup::childControlHeight)
    .field("reverseArrangement", &engine::ui::HorizontalOrVerticalLayoutGroup::reverseArrangement);
REFLECT_CLASS(engine::ui::HorizontalLayoutGroup, engine::ui::HorizontalOrVerticalLayoutGroup);
REFLECT_CLASS(engine::ui::VerticalLayoutGroup, engine::ui::HorizontalOrVerticalLayoutGroup);
