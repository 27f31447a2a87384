#pragma once
// The device's orientation sensor. Its attitude turns the device frame (x to
// the right of the screen, y to its top, z out of its back, the way the camera
// looks) into the world frame (x east, y up, z north): a device held upright
// facing north has the identity attitude. A desktop has none: it reads as
// unsupported unless a sensor or a script provides one.
#include "engine/core/Math.h"

namespace engine {

class Gyroscope {
 public:
  bool supported() const { return _supported; }
  bool enabled() const { return _enabled; }
  // Only a supported gyroscope can be enabled.
  void SetEnabled(bool enabled) { _enabled = enabled && _supported; }
  const Quaternion& attitude() const { return _attitude; }

 private:
  friend class Input;

  bool _supported = false;
  bool _enabled = false;
  Quaternion _attitude;
};

}  // namespace engine
