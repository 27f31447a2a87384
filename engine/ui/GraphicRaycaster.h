#pragma once
// Finds the graphics of its canvas under a pointer, topmost first: those that
// are ray-cast targets, contain the point, face the viewer, and sit under no
// fading group that lets pointer rays through. An overlay canvas is read
// straight through the screen; another canvas through its camera (the main
// camera when it names none).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;
class Graphic;

class GraphicRaycaster : public Component {
 public:
  // Graphics turned away from the viewer (mirrored) are not hit.
  bool ignoreReversedGraphics = true;

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  // None for an overlay canvas.
  Camera* eventCamera() const;

  // Every active, enabled graphic under the root canvas in drawing order.
  static std::vector<Graphic*> DrawOrder(const Canvas& rootCanvas);

 private:
  Canvas* canvas() const;
  void Prioritise(RaycastResult& hit, const Canvas& canvas, const Camera* camera) const;
};

}  // namespace engine::ui
