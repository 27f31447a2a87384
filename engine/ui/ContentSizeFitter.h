#pragma once
// Sizes its own rectangle to the minimum or preferred size that the layout
// elements on its object report (a scroll view's content growing with its
// entries, a label growing with its text).
#include "engine/scene/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

class ContentSizeFitter : public Component, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

 private:
  void Fit(int axis);
};

}  // namespace engine::ui
