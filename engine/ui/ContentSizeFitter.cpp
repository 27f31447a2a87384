/*
 * Resizes the component's own rectangle, one axis at a time, to the size LayoutUtility reports for
 * it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/LayoutUtility.h"

namespace engine::ui {

// Axis 0 is horizontal and any other value vertical. An unconstrained axis, or an object without a
// RectTransform, is left untouched.
void ContentSizeFitter::Fit(int axis) {
  FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  auto* rect = dynamic_cast<RectTransform*>(&transform());
  if (!rect || fit == FitMode::Unconstrained) return;
  float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis) : LayoutUtility::GetPreferredSize(*rect, axis);
  // Set through the current anchors, so the fitted size holds even where the anchors stretch the
  // rectangle with its parent.
  rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine::ui

REFLECT_ENUM(engine::ui::ContentSizeFitter::FitMode, Unconstrained, MinSize, PreferredSize);
REFLECT_CLASS(engine::ui::ContentSizeFitter, engine::Component)
    .field("horizontalFit", &engine::ui::ContentSizeFitter::horizontalFit)
    .field("verticalFit", &engine::ui::ContentSizeFitter::verticalFit);
