#pragma once
// The base of everything a canvas draws: a colour, a tint that selectables
// use for their pressed and highlighted looks (kept apart from the colour,
// which belongs to the app), and whether the graphic catches pointer rays.
// Graphics are drawn, and found under the pointer, in hierarchy order within
// their canvas: later ones lie on top.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  const Color& color() const { return _color; }
  void SetColor(const Color& color) { _color = color; }
  const Color& tint() const { return _tint; }
  void SetTint(const Color& tint) { _tint = tint; }
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The nearest canvas at or above the graphic's object.
  Canvas* canvas() const;
  // Colour times tint times the alpha of the fading groups above.
  Color DrawnColor() const;

  // Whether a pointer at the screen point is on this graphic: inside its
  // rectangle, and no fading group above turns pointer rays off.
  virtual bool Raycast(const Vector2& screenPoint) const;

 protected:
  explicit Graphic(Color color = Color::white()) : _color(color) {}

 private:
  Color _color;
  Color _tint = Color::white();
};

}  // namespace engine::ui
