#pragma once
// A picture in a rectangle: a sprite (none draws plain colour) tinted by the
// colour, stretched over the rectangle or kept in its proportions, and
// optionally filled only in part: from one edge, or radially round its
// centre like a progress ring.
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  Ref<Sprite> sprite;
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

  void PopulateMesh(UIMesh& mesh, float pixelsPerUnit) const override;
  Texture* mainTexture() const override;

  // The sprite's size in canvas units (its pixels, at 100 pixels a unit).
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }

  // The largest area of the given proportions (width / height) that fits in
  // `area`, centred; `area` itself when either is empty.
  static Rect FitAspect(const Rect& area, float aspect);

 private:
  Rect DrawnArea() const;
  void FillRadially(UIMesh& mesh, const Rect& area, const Rect& uv) const;

  float _fillAmount = 1;
};

}  // namespace engine::ui
