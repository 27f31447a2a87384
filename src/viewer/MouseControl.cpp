/*
 * Turns pointer, wheel and touch input into changes of the viewpoint, once per frame. Update zooms
 * first, then runs the step of the current mode, and raises OnInput at most once for both. A drag
 * works in panorama angles: the view turns by the difference between the angles last seen under
 * the pointer and those there now. While it lasts, this control is the World's exclusive one,
 * which other controls such as the gyroscope respect. After the release, inertia keeps turning the
 * view as if the pointer were still moving.
 */
#include "src/viewer/MouseControl.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "src/viewer/Pano.h"
#include "src/viewer/PanoRenderer.h"

namespace tavrel::controls {

using engine::Vector2;

namespace {
// By default the scene's pointer-event system answers: what it would send a
// press to first (UI above everything, then what cameras see).
struct PointerTargets {
  explicit PointerTargets(engine::World& world)
      : firstTarget([&world](const Vector2& screenPoint) -> engine::GameObject* {
          // Looked up at each query, so an event system that appears or goes away later is taken
          // into account.
          const engine::ui::EventSystem* system = engine::ui::EventSystem::current(world);
          if (!system) return nullptr;
          const std::vector<engine::ui::RaycastResult> hits = system->RaycastAll(screenPoint);
          return hits.empty() ? nullptr : hits.front().gameObject.get();
        }) {}
  MouseControl::PointerTargetQuery firstTarget;
};

// Below this a change does not count (the smallest positive float).
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
// Pinch steps and inertia smaller than this, in device-independent units,
// are ignored.
constexpr float kUnitThreshold = 2;

// Pixels per device-independent unit, so that a finger's movement means the
// same on every screen.
float PixelsPerUnit(engine::World& world) { return engine::Screen::Of(world).devicePixelRatio(); }
}  // namespace

// Returns the World's stored function by reference, so assigning to the result replaces the query
// for that World.
MouseControl::PointerTargetQuery& MouseControl::FirstPointerTarget(engine::World& world) {
  return world.State<PointerTargets>().firstTarget;
}

void MouseControl::Update() {
  Pano* viewpoint = pano();
  // The step methods use _pano without a test of their own and rely on this return.
  if (!viewpoint || viewpoint->locked) return;
  engine::Input& input = engine::Input::Of(world());
  bool changed = false;
  inputPosition = input.mousePosition();

  // Compared after the verify hooks have had their say, so zooming against a limit does not count
  // as input.
  const float fovBefore = viewpoint->fov();
  // A positive wheel value narrows the view: an axis value of 1, a sensitivity of 10 and a frame
  // of 0.02 s give 1 * 10 * 0.02 * -10 = -2 degrees.
  if (wheelZoom)
    viewpoint->SetFov(viewpoint->fov() + input.GetAxis("Mouse ScrollWheel") * sensitivityFov * world().deltaTime() * -10);
  if (pinchToZoom) PinchStep();
  if (viewpoint->fov() != fovBefore) changed = true;

  switch (mode) {
    case Mode::Drag: DragStep(changed); break;
    case Mode::LeftMouseButtonDown:
      if (input.GetMouseButton(0)) FreeStep(changed);
      break;
    case Mode::Free: FreeStep(changed); break;
  }

  if (changed && !OnInput.empty()) OnInput(*this);
  // Written last, because the drag and inertia steps need the previous frame's position.
  lastInputPosition = inputPosition;
}

void MouseControl::FreeStep(bool& changed) {
  engine::Input& input = engine::Input::Of(world());
  const float dt = world().deltaTime();
  // On a screen with 3 pixels per unit an axis value of 30 counts as 10; at sensitivity 20 and
  // 0.02 s that turns the view by 4 degrees.
  const float units = 1 / PixelsPerUnit(world());
  if (axes != Axes::Tilt) {
    const float before = _pano->pan();
    _pano->SetPan(before + input.GetAxis("Mouse X") * units * sensitivityPan * dt);
    if (_pano->pan() != before) changed = true;
  }
  if (axes != Axes::Pan) {
    const float before = _pano->tilt();
    _pano->SetTilt(before + input.GetAxis("Mouse Y") * units * sensitivityTilt * dt);
    if (_pano->tilt() != before) changed = true;
  }
}

bool MouseControl::AnglesUnderPointer(float& pan, float& tilt) const {
  // Cleared first, so the callers' uninitialised variables have a value even without a renderer.
  pan = 0;
  tilt = 0;
  return _panoRenderer && _panoRenderer->GetPanTiltUnderCursor(pan, tilt);
}

void MouseControl::DragStep(bool& changed) {
  engine::Input& input = engine::Input::Of(world());
  float p, t;
  const bool hit = AnglesUnderPointer(p, t);

  // A refused press ends the step here, after recording the angles, so neither a turn nor inertia
  // runs in this frame.
  if (input.GetMouseButtonDown(0) && !TryStartDrag(p, t)) {
    lastPan = p;
    lastTilt = t;
    return;
  }
  if (input.GetMouseButtonUp(0)) {
    // Released only if this control holds it; another control's claim must survive a button
    // release seen here.
    if (exclusiveControl(world()) == this) exclusiveControl(world()).Reset();
    isPressed = false;
    // The averaged movement becomes the starting speed, and since isPressed is now false, inertia
    // already runs in this same frame.
    inertiaSpeed = avgInertiaSpeed;
  }

  // A finger added or lifted must not make the view jump.
  if (input.touchSupported() && input.touchCount() != lastTouchCount) {
    // With the last angles equal to the present ones, the difference used below is zero and the
    // view holds still for this frame.
    lastPan = p;
    lastTilt = t;
    lastTouchCount = input.touchCount();
  }

  if (isPressed) {
    if (hit) {
      // If the pointer was over pan 30 and is now over 28, the view turns by +2, which brings 30
      // back under it.
      _pano->SetPan(_pano->pan() + (lastPan - p));
      _pano->SetTilt(_pano->tilt() + (lastTilt - t));
      if (std::abs(_pano->pan() - lastPan) > kEpsilon || std::abs(_pano->tilt() - lastTilt) > kEpsilon) changed = true;
      // The turn has changed what lies under the pointer, so the angles are read again before they
      // are stored for the next frame.
      AnglesUnderPointer(p, t);
      if (inertia)
        avgInertiaSpeed = glm::mix(avgInertiaSpeed, inputPosition - lastInputPosition,
                                   engine::Mathf::Clamp01(world().deltaTime() * 5));
    }
  } else if (inertia) {
    InertiaStep(p, t);
  }
  lastPan = p;
  lastTilt = t;
}

bool MouseControl::TryStartDrag(float pan, float tilt) {
  engine::Ref<PanoControl>& exclusive = exclusiveControl(world());
  // Another control already holds the view: leave its claim and this control's state alone.
  if (exclusive && exclusive != this) return false;
  lastPan = pan;
  lastTilt = tilt;
  // Cleared before the target test, so a press on a hotspot also stops a view that is still
  // coasting.
  inertiaSpeed = avgInertiaSpeed = Vector2(0, 0);
  if (notInteractUnderUI && PointerOverAnotherTarget()) return false;
  exclusive = this;
  isPressed = true;
  return true;
}

// A hotspot, an arrow or a UI item under the pointer gets the pointer events
// instead of the drag.
bool MouseControl::PointerOverAnotherTarget() const {
  const PointerTargetQuery& firstTarget = FirstPointerTarget(world());
  if (!firstTarget) return false;
  engine::GameObject* target = firstTarget(inputPosition);
  // The panorama mesh itself does not block a drag; without a renderer, any target does.
  return target && (!_panoRenderer || target != _panoRenderer->meshGameObject());
}

void MouseControl::InertiaStep(float& pan, float& tilt) {
  // The speed loses a share of itself each frame: 2% at 0.02 s and a rate of 1. The clamp keeps a
  // long frame from reversing it.
  inertiaSpeed = glm::mix(inertiaSpeed, Vector2(0, 0), engine::Mathf::Clamp01(world().deltaTime() * inertiaLerpSpeed));
  if (glm::length(inertiaSpeed) <= kUnitThreshold * PixelsPerUnit(world()) || !_panoRenderer) return;
  float p, t;
  // Asks which angles lie where the pointer would be after moving on by inertiaSpeed, then turns
  // the view as a drag to that point would.
  if (!_panoRenderer->GetPanTiltByScreenPosition(lastInputPosition + inertiaSpeed, p, t)) return;
  _pano->SetTilt(_pano->tilt() + (lastTilt - t));
  _pano->SetPan(_pano->pan() + (lastPan - p));
  // Refreshes the caller's angles, which DragStep stores as the last ones.
  AnglesUnderPointer(pan, tilt);
}

void MouseControl::PinchStep() {
  engine::Input& input = engine::Input::Of(world());
  if (!input.touchSupported() || input.touchCount() != 2) {
    pinchToZoomStarted = false;
    return;
  }
  const float d = glm::distance(input.GetTouch(0).position, input.GetTouch(1).position);
  if (!pinchToZoomStarted) {
    // The first frame with two fingers only records their distance, as there is nothing yet to
    // compare it with.
    lastTouchDistance = d;
    pinchToZoomStarted = true;
    return;
  }
  // lastTouchDistance is left as it is, so slow movement adds up: with 2 pixels per unit, fingers
  // starting 200 pixels apart take effect once they pass 204.
  if (std::abs(d - lastTouchDistance) <= kUnitThreshold * PixelsPerUnit(world())) return;
  // Spreading the fingers zooms in. With fingers on one spot the ratio is
  // undefined (a field of view of 0 or infinity); that step only records.
  if (lastTouchDistance > 0 && d > 0) _pano->SetFov(_pano->fov() / (d / lastTouchDistance));
  lastTouchDistance = d;
}

}  // namespace tavrel::controls

using tavrel::controls::MouseControl;
using tavrel::controls::SensitivityControl;
REFLECT_ENUM(SensitivityControl::Axes, PanTilt, Pan, Tilt);
REFLECT_ENUM(MouseControl::Mode, Free, LeftMouseButtonDown, Drag);
REFLECT_CLASS(SensitivityControl, tavrel::controls::PanoControl)
    .field("axes", &SensitivityControl::axes)
    .field("sensitivityPan", &SensitivityControl::sensitivityPan)
    .field("sensitivityTilt", &SensitivityControl::sensitivityTilt)
    .field("sensitivityFov", &SensitivityControl::sensitivityFov);
// Registered with SensitivityControl as its base, whose own entries stand just above.
REFLECT_CLASS(MouseControl, SensitivityControl)
    .field("mode", &MouseControl::mode)
    .field("notInteractUnderUI", &MouseControl::notInteractUnderUI)
    .field("wheelZoom", &MouseControl::wheelZoom)
    .field("pinchToZoom", &MouseControl::pinchToZoom)
    .field("inertia", &MouseControl::inertia)
    .field("inertiaLerpSpeed", &MouseControl::inertiaLerpSpeed)
    .field("lastPan", &MouseControl::lastPan)
    .field("lastTilt", &MouseControl::lastTilt)
    .field("isPressed", &MouseControl::isPressed)
    .field("pinchToZoomStarted", &MouseControl::pinchToZoomStarted)
    .field("lastTouchDistance", &MouseControl::lastTouchDistance)
    .field("lastTouchCount", &MouseControl::lastTouchCount)
    .field("inertiaSpeed", &MouseControl::inertiaSpeed)
    .field("avgInertiaSpeed", &MouseControl::avgInertiaSpeed)
    .field("lastInputPosition", &MouseControl::lastInputPosition)
    .field("inputPosition", &MouseControl::inputPosition);
