#pragma once
// Drag with finger or mouse (the panorama point under the pointer stays under
// it), free movement, mouse-wheel and pinch zoom, optional inertia.
#include <functional>

#include "engine/core/Math.h"
#include "src/viewer/SensitivityControl.h"

namespace tavrel::controls {

class MouseControl : public SensitivityControl {
 public:
  enum class Mode { Free = 0, LeftMouseButtonDown = 1, Drag = 2 };

  // The first pointer target (UI item, hotspot, the panorama mesh...) under a
  // screen point, or none. By default it asks the scene's pointer-event
  // system (none without one, so a drag may start anywhere); it may be
  // replaced, or emptied to let drags start anywhere. App-wide.
  using PointerTargetQuery = std::function<engine::GameObject*(const engine::Vector2& screenPoint)>;
  static PointerTargetQuery& FirstPointerTarget(engine::World& world = engine::World::Current());

  Mode mode = Mode::Drag;
  // A drag does not start over anything but the panorama mesh.
  bool notInteractUnderUI = true;
  bool wheelZoom = true;
  bool pinchToZoom = true;
  // The view keeps turning after a drag is released.
  bool inertia = false;
  // How fast the inertia dies down, per second.
  float inertiaLerpSpeed = 1;

  // Run-time state.
  float lastPan = 0;   // panorama angles under the pointer in the last frame
  float lastTilt = 0;
  bool isPressed = false;
  bool pinchToZoomStarted = false;
  float lastTouchDistance = 0;  // pixels, at the last applied pinch step
  int lastTouchCount = 0;
  engine::Vector2 inertiaSpeed{0, 0};     // pixels per frame
  engine::Vector2 avgInertiaSpeed{0, 0};  // smoothed pointer movement during a drag
  engine::Vector2 lastInputPosition{0, 0};
  engine::Vector2 inputPosition{0, 0};

 protected:
  void Update() override;

 private:
  void PinchStep();
  void FreeStep(bool& changed);
  void DragStep(bool& changed);
  bool TryStartDrag(float pan, float tilt);
  bool PointerOverAnotherTarget() const;
  void InertiaStep(float& pan, float& tilt);
  bool AnglesUnderPointer(float& pan, float& tilt) const;
};

}  // namespace tavrel::controls
