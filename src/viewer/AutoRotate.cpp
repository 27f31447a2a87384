/*
 * Pans the panorama a little each frame and eases its tilt back to 0, unless it is paused or the
 * panorama is locked. Input reaches it through listeners on the controls it knows, gathered from
 * its own object and its parents and from controls that start later. OnControlInput sets the pause
 * and its timer, and Update counts the timer down.
 */
#include "src/viewer/AutoRotate.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "src/viewer/Pano.h"

namespace tavrel::plugins {

// Nothing in this class turns restoreByTimer on again, so after this call a pause caused by input
// also lasts until it is lifted by hand or the field is set.
void AutoRotate::SetPaused(bool paused) {
  _paused = paused;
  restoreByTimer = false;
}

bool AutoRotate::SitsOn(const Pano& pano) const { return &pano.gameObject() == &gameObject(); }

void AutoRotate::OnEnableLate() {
  // Old registrations are removed first, so that running this again does not leave two listeners
  // for one event.
  Pano::OnPanoEnabled(world()).Remove(_panoEnabledListener);
  controls::PanoControl::OnControlStarted(world()).Remove(_controlStartedListener);
  _panoEnabledListener = Pano::OnPanoEnabled(world()).Add([this](Pano& pano) { OnPanoEnabled(pano); });
  _controlStartedListener =
      controls::PanoControl::OnControlStarted(world()).Add([this](controls::PanoControl& control) { OnControlStarted(control); });
  // Controls already in place may have started before the listener above was added, so they are
  // looked up directly.
  for (engine::GameObject* object = &gameObject(); object; object = object->parent())
    for (auto* control : object->GetComponents<controls::PanoControl>()) Listen(*control);
}

void AutoRotate::OnDestroy() {
  Pano::OnPanoEnabled(world()).Remove(_panoEnabledListener);
  controls::PanoControl::OnControlStarted(world()).Remove(_controlStartedListener);
  // A control may be gone before this object is, so its reference is tested first.
  for (auto& listened : _listened)
    if (listened.control) listened.control->OnInput.Remove(listened.id);
}

// Never twice on one control.
void AutoRotate::Listen(controls::PanoControl& control) {
  auto found = std::find_if(_listened.begin(), _listened.end(), [&](const Listened& listened) { return listened.control.get() == &control; });
  if (found != _listened.end()) {
    control.OnInput.Remove(found->id);
    _listened.erase(found);
  }
  _listened.push_back({&control, control.OnInput.Add([this](controls::PanoControl& source) { OnControlInput(source); })});
}

void AutoRotate::OnControlStarted(controls::PanoControl& control) {
  // Controls of other panoramas are turned away only when this object sits on its own panorama.
  if (!pano() || !SitsOn(*pano()) || control.pano() == pano()) Listen(control);
}

// One that sits on its own panorama stays with it; others follow the newest.
void AutoRotate::OnPanoEnabled(Pano& enabled) {
  if (pano() && !SitsOn(*pano())) Serve(&enabled);
}

void AutoRotate::OnControlInput(controls::PanoControl&) {
  if (!stopOnInput) return;
  _paused = true;
  // Each input starts the wait afresh: with restoreAfter at 10, touches at 0 and 4 seconds resume
  // the turning at 14. The wait stands still while the panorama is locked, because Update returns
  // before counting.
  pauseTimer = restoreAfter;
}

void AutoRotate::Update() {
  if (!pano() || pano()->locked) return;
  if (_paused) {
    if (!restoreByTimer) return;
    pauseTimer -= world().deltaTime();
    if (pauseTimer > 0) return;
    _paused = false;
  }
  const float dt = world().deltaTime();
  // Removes a share of the remaining tilt, so the movement slows as it nears 0: at tiltSpeed 0.2
  // and a frame of 0.1 seconds, 50 becomes 49.
  pano()->SetTilt(engine::Mathf::Lerp(pano()->tilt(), 0, tiltSpeed * dt));
  pano()->SetPan(pano()->pan() + panSpeed * dt);
}

}  // namespace tavrel::plugins

using tavrel::plugins::AutoRotate;
REFLECT_CLASS(AutoRotate, tavrel::Plugin)
    .field("stopOnInput", &AutoRotate::stopOnInput)
    .field("restoreByTimer", &AutoRotate::restoreByTimer)
    .field("restoreAfter", &AutoRotate::restoreAfter)
    .field("panSpeed", &AutoRotate::panSpeed)
    .field("tiltSpeed", &AutoRotate::tiltSpeed)
    .field("_paused", &AutoRotate::_paused)
    .property("paused", &AutoRotate::paused, &AutoRotate::SetPaused);
