#pragma once
// A polyline over the map, its width in device-independent units. A tap hits
// it within half its width of the line, plus the map's hit tolerance.
#include "engine/core/Color.h"
#include "engine/geo/DrawingElement.h"

namespace engine::geo {

class DrawnLine : public DrawingElement {
 public:
  using DrawingElement::DrawingElement;

  float width() const { return _width; }
  void SetWidth(float width) {
    _width = width;
    Changed();
  }
  const Color& color() const { return _color; }
  void SetColor(const Color& color) {
    _color = color;
    Changed();
  }

  bool HitTest(const Map& map, const Vector2& screen) const override;

 private:
  float _width = 1;
  Color _color = Color::black();
};

}  // namespace engine::geo
