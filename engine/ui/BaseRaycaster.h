#pragma once
// Something that finds what lies under a pointer: the graphic ray caster of a
// canvas finds UI graphics, a physics ray caster on a camera finds 3D
// colliders. The pointer-event system asks every active one and sorts what
// they find.
#include <climits>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine::ui {

class BaseRaycaster : public Component {
 public:
  virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;

  // Sorting between ray casters. Hits of the camera with the greater depth
  // come first; then greater priorities: overlay canvases have their sorting
  // order and drawing place, everything seen through a camera the lowest.
  virtual std::optional<float> cameraDepth() const { return std::nullopt; }
  virtual int sortOrderPriority() const { return INT_MIN; }
  virtual int renderOrderPriority() const { return INT_MIN; }
  // Hits of ray casters with the same root compare by drawing depth.
  virtual const Object* sortingRoot() const { return this; }
};

}  // namespace engine::ui
