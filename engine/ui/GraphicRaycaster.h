#pragma once
// Finds the graphics of its canvas under a pointer, topmost first: those that
// are ray-cast targets, contain the point, face the viewer, and sit under no
// fading group that lets pointer rays through.
#include <vector>

#include "engine/ui/BaseRaycaster.h"

namespace engine::ui {

class Canvas;
class Graphic;

class GraphicRaycaster : public BaseRaycaster {
 public:
  // Graphics turned away from the viewer (mirrored) are not hit.
  bool ignoreReversedGraphics = true;

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  int sortOrderPriority() const override;
  int renderOrderPriority() const override;
  const Object* sortingRoot() const override;

  // Every active, enabled graphic under the root canvas in drawing order.
  static std::vector<Graphic*> DrawOrder(const Canvas& rootCanvas);

 private:
  Canvas* canvas() const;
};

}  // namespace engine::ui
