#pragma once
// Bounds the viewpoint's field of view, pan and tilt through its verify
// hooks. Changing a range, or switching a limit on, re-checks that value at
// once; switching a limit off takes effect at the value's next change.
#include "engine/events/Signal.h"
#include "engine/reflect/Access.h"
#include "src/viewer/Plugin.h"

namespace tavrel::plugins {

struct FloatRange {
  float min = 0;
  float max = 0;

  float Clamp(float value) const;
  bool operator==(const FloatRange&) const = default;
};

class Limits : public Plugin {
 public:
  const FloatRange& fovLimits() const { return _fovLimits; }
  void SetFovLimits(const FloatRange& range);
  // A range 360 wide wraps the pan into [0, 360) instead of clamping it.
  const FloatRange& panLimits() const { return _panLimits; }
  void SetPanLimits(const FloatRange& range);
  const FloatRange& tiltLimits() const { return _tiltLimits; }
  void SetTiltLimits(const FloatRange& range);
  bool limitFOV() const { return _limitFOV; }
  void SetLimitFOV(bool limit);
  bool limitPan() const { return _limitPan; }
  void SetLimitPan(bool limit);
  bool limitTilt() const { return _limitTilt; }
  void SetLimitTilt(bool limit);

  // The verify functions the viewpoint applies.
  float VerifyFOV(float value) const;
  float VerifyPan(float value) const;
  float VerifyTilt(float value) const;

 protected:
  void OnEnableLate() override;
  // The viewpoint outlives a disabled or destroyed Limits: take the
  // functions back so it never calls into a dead component.
  void OnDisable() override;

 private:
  REFLECTED(Limits);

  FloatRange _fovLimits{5, 60};
  FloatRange _panLimits{0, 360};
  FloatRange _tiltLimits{-90, 90};
  bool _limitFOV = true;
  bool _limitPan = false;
  bool _limitTilt = true;

  engine::Ref<Pano> _verified;  // the viewpoint holding the functions below
  engine::CallbackId _fovHook = 0, _panHook = 0, _tiltHook = 0;
};

}  // namespace tavrel::plugins
