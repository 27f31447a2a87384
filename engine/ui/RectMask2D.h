#pragma once
// A rectangular mask: the graphics on its object and below it are drawn only
// inside its rectangle and catch pointer rays only there, so a scroll view's
// content shows through its viewport alone. Masks inside masks intersect.
// Clipping is a scissor box on the screen: a mask turned out of the screen's
// plane clips to the box round its corners.
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransform;

class RectMask2D : public Component {
 public:
  RectTransform* rectTransform() const;

  // The enabled mask nearest above the object (on it or an ancestor); none
  // when nothing masks it.
  static RectMask2D* NearestAbove(const GameObject& object);
  // The screen area, in pixels, this mask and every mask above it leave
  // open, as seen through the camera (none: an overlay canvas); empty when
  // they do not meet.
  Rect ScreenClip(const Camera* camera) const;
  // Whether every enabled mask above the object lets the screen point through.
  static bool Reveals(const GameObject& object, const Vector2& screenPoint, const Camera* camera);

 private:
  Rect OwnScreenRect(const Camera* camera) const;
  // The enabled mask nearest above this one's object.
  RectMask2D* outer() const;
};

}  // namespace engine::ui
