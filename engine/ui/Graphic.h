#pragma once
// The base of everything a canvas draws: a colour, a tint that selectables
// use for their pressed and highlighted looks (kept apart from the colour,
// which belongs to the app), an optional material, and whether the graphic
// catches pointer rays. Graphics are drawn, and found under the pointer, in
// hierarchy order within their canvas: later ones lie on top.
#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIMesh.h"

namespace engine {
class Camera;
class Material;
class Texture;
}  // namespace engine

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
  // Drawn with this material instead of the UI shader when set; it gets the
  // graphic's texture as "_MainTex" and its colour as "_Color".
  Ref<Material> material;

  RectTransform* rectTransform() const;
  // The nearest canvas at or above the graphic's object.
  Canvas* canvas() const;
  // Colour times tint times the alpha of the fading groups above.
  Color DrawnColor() const;

  // The world point hit when a pointer at the screen point is on this
  // graphic: inside its rectangle and every mask above it, under no fading
  // group that turns pointer rays off. The camera is the canvas's (none for an overlay canvas).
  virtual std::optional<Vector3> Raycast(const Vector2& screenPoint, const Camera* camera) const;

  // What to draw, in local space. pixelsPerUnit is how many screen pixels one
  // canvas unit covers, so text can be drawn sharp.
  virtual void PopulateMesh(UIMesh& mesh, float pixelsPerUnit) const = 0;
  // The texture the mesh samples; none draws plain colour. A texture still
  // loading leaves the graphic undrawn until it is ready.
  virtual Texture* mainTexture() const { return nullptr; }

 protected:
  explicit Graphic(Color color = Color::white()) : _color(color) {}

 private:
  Color _color;
  Color _tint = Color::white();
};

}  // namespace engine::ui
