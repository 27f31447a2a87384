#pragma once
// Base of the controls that are part of the on-screen user interface; such a
// control may go together with its panorama.
#include "src/viewer/PanoControl.h"

namespace tavrel::controls {

class UIControl : public PanoControl {
 public:
  bool destroyWithPanorama = false;

 protected:
  // A viewpoint is being destroyed anywhere.
  virtual void OnPanoDestroy(Pano& pano);

  void Start() override;
  void OnDestroy() override;

 private:
  engine::CallbackId _panoDestroyListener = 0;
};

}  // namespace tavrel::controls
