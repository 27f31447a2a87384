#pragma once
// Turns the view slowly while nobody touches it: input from a control pauses
// it, and it resumes restoreAfter seconds later (when restoreByTimer).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/viewer/PanoControl.h"
#include "src/viewer/Plugin.h"

namespace tavrel::plugins {

class AutoRotate : public Plugin {
 public:
  bool stopOnInput = true;
  bool restoreByTimer = true;
  float restoreAfter = 10;
  float panSpeed = 9;
  float tiltSpeed = 0.2f;
  float pauseTimer = 0;

  bool paused() const { return _paused; }
  // A pause (or resume) chosen by hand does not end by the timer.
  void SetPaused(bool paused);

 protected:
  void OnEnableLate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  REFLECTED(AutoRotate);

  void Listen(controls::PanoControl& control);
  void OnControlStarted(controls::PanoControl& control);
  void OnPanoEnabled(Pano& pano);
  void OnControlInput(controls::PanoControl&);
  bool SitsOn(const Pano& pano) const;

  bool _paused = false;
  engine::CallbackId _panoEnabledListener = 0;
  engine::CallbackId _controlStartedListener = 0;
  struct Listened {
    engine::Ref<controls::PanoControl> control;
    engine::CallbackId id;
  };
  std::vector<Listened> _listened;
};

}  // namespace tavrel::plugins
