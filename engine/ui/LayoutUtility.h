#pragma once
// Reads the layout sizes of a rectangle from the layout elements on its
// object: per property, the highest priority with an opinion wins, the
// largest value among equal priorities. Preferred is never below minimum.
#include "engine/ui/RectTransform.h"

namespace engine::ui::LayoutUtility {

float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
inline float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
inline float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
inline float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
inline float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }

// Whether the layout leaves this rectangle alone (a LayoutElement says so).
bool IgnoresLayout(const RectTransform& rect);

// Runs the four layout passes over the tree under the rectangle at once
// (the UI system runs them for every canvas before input and drawing).
void ForceRebuildLayoutImmediate(RectTransform& root);

}  // namespace engine::ui::LayoutUtility
