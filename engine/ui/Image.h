#pragma once
// A picture in a rectangle: a colour, optionally filled only in part (from one
// edge, or radially round its centre like a progress ring).
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // Horizontal: from the left (0) or right (1); vertical: bottom (0) or top
  // (1); radial: from the bottom (0), right (1), top (2) or left (3).
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return _fillAmount; }
  // Clamped to [0, 1].
  void SetFillAmount(float amount);

 private:
  float _fillAmount = 1;
};

}  // namespace engine::ui
