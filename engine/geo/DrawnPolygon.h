#pragma once
// A closed polygon over the map: a border and, when given a visible colour, a
// fill (none by default, so only the outline shows), its border width in
// device-independent units. A tap hits it inside the outline or on its
// border, filled or not.
#include "engine/core/Color.h"
#include "engine/geo/DrawingElement.h"

namespace engine::geo {

class DrawnPolygon : public DrawingElement {
 public:
  using DrawingElement::DrawingElement;

  float borderWidth() const { return _borderWidth; }
  void SetBorderWidth(float width) {
    _borderWidth = width;
    Changed();
  }
  const Color& borderColor() const { return _borderColor; }
  void SetBorderColor(const Color& color) {
    _borderColor = color;
    Changed();
  }
  const Color& backgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(const Color& color) {
    _backgroundColor = color;
    Changed();
  }

  bool HitTest(const Map& map, const Vector2& screen) const override;

 private:
  float _borderWidth = 1;
  Color _borderColor = Color::black();
  Color _backgroundColor = Color::clear();
};

}  // namespace engine::geo
