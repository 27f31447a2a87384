#pragma once
// The pointer-event system of a scene (on an object named "EventSystem"):
// every frame it lets its input module route the pointers, and it offers the
// ray cast of every target under a screen point: the graphics of canvases
// with a GraphicRaycaster and the colliders seen by cameras with a
// PhysicsRaycaster. Hits are sorted as drawn: overlay UI first (later
// canvases, then later graphics, on top), then what cameras see, the camera
// of greater depth first and nearer hits first.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine::ui {

class BaseInputModule;

class EventSystem : public Component {
 public:
  // How far a pressed pointer must move before a drag begins, in
  // device-independent units (pixels times the screen's pixel ratio).
  int pixelDragThreshold = 10;

  // The World's active event system (the first enabled), none without one.
  static EventSystem* current(World& world);
  // The current one, or a new "EventSystem" object with the standard input
  // module when there is none.
  static EventSystem& EnsureExists(World& world);

  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;
  // Whether the pointer (-1 the mouse, else a finger) is over a target.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  BaseInputModule* currentInputModule() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace engine::ui
