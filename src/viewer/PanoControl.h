#pragma once
// Base of every control: a plug-in that turns some input into pan, tilt and
// field of view, announces each frame in which it changed the view through
// OnInput, and follows the most recently enabled viewpoint.
#include "src/viewer/Plugin.h"

namespace tavrel::controls {

class PanoControl : public Plugin {
 public:
  // App-wide: raised with each control when it starts.
  static engine::Signal<PanoControl&>& OnControlStarted(engine::World& world = engine::World::Current());

  // Raised with the control after a frame in which it changed the view.
  engine::Signal<PanoControl&> OnInput;

 protected:
  // The control that holds the view while the user drags, or none; only the
  // drag control claims it. App-wide.
  static engine::Ref<PanoControl>& exclusiveControl(engine::World& world);

  // A viewpoint became active anywhere.
  virtual void OnPanoEnabled(Pano& pano);

  void Start() override;
  void OnDestroy() override;

 private:
  engine::CallbackId _panoEnabledListener = 0;
};

}  // namespace tavrel::controls
