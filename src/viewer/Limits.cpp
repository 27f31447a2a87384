/*
 * Holds a range and a switch for each of three values and lends the viewpoint one verify function
 * per value while the component is enabled. A setter stores the new range or switch first and then
 * has the viewpoint re-check the value. That check comes back through the hooks to the Verify
 * functions here, which read what was just stored.
 */
#include "src/viewer/Limits.h"

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "src/viewer/Pano.h"

namespace tavrel::plugins {

float FloatRange::Clamp(float value) const { return engine::Mathf::Clamp(value, min, max); }

void Limits::SetFovLimits(const FloatRange& range) {
  if (range == _fovLimits) return;
  // Stored before the re-check: with a field of view of 60 and a new range of 5 to 40, the hook
  // has to see 40 as the maximum already.
  _fovLimits = range;
  if (_pano) _pano->VerifyFOV();
}

void Limits::SetPanLimits(const FloatRange& range) {
  if (range == _panLimits) return;
  _panLimits = range;
  if (_pano) _pano->VerifyPan();
}

void Limits::SetTiltLimits(const FloatRange& range) {
  if (range == _tiltLimits) return;
  _tiltLimits = range;
  if (_pano) _pano->VerifyTilt();
}

void Limits::SetLimitFOV(bool limit) {
  _limitFOV = limit;
  if (limit && _pano) _pano->VerifyFOV();
}

void Limits::SetLimitPan(bool limit) {
  _limitPan = limit;
  if (limit && _pano) _pano->VerifyPan();
}

void Limits::SetLimitTilt(bool limit) {
  _limitTilt = limit;
  if (limit && _pano) _pano->VerifyTilt();
}

float Limits::VerifyFOV(float value) const { return _limitFOV ? _fovLimits.Clamp(value) : value; }

float Limits::VerifyPan(float value) const {
  if (!_limitPan) return value;
  // A full circle has no ends to stop at: with 0 to 360 a pan of 370 becomes 10, where clamping
  // would hold it at 360.
  if (_panLimits.max - _panLimits.min == 360) return engine::Mathf::Repeat(value, 360);
  return _panLimits.Clamp(value);
}

float Limits::VerifyTilt(float value) const { return _limitTilt ? _tiltLimits.Clamp(value) : value; }

void Limits::OnEnableLate() {
  if (!_pano) return;
  // Kept apart from _pano, so that OnDisable returns the ids to the signals that issued them even
  // if _pano has changed since.
  _verified = _pano;
  _fovHook = _pano->OnVerifyFOV.Add([this](float value) { return VerifyFOV(value); });
  _panHook = _pano->OnVerifyPan.Add([this](float value) { return VerifyPan(value); });
  _tiltHook = _pano->OnVerifyTilt.Add([this](float value) { return VerifyTilt(value); });
}

void Limits::OnDisable() {
  // Empty when enabling found no viewpoint, and again after the reset below, so a repeated call
  // does nothing.
  if (!_verified) return;
  _verified->OnVerifyFOV.Remove(_fovHook);
  _verified->OnVerifyPan.Remove(_panHook);
  _verified->OnVerifyTilt.Remove(_tiltHook);
  _verified.Reset();
}

}  // namespace tavrel::plugins

using tavrel::plugins::FloatRange;
using tavrel::plugins::Limits;
REFLECT_RECORD(FloatRange).field("min", &FloatRange::min).field("max", &FloatRange::max);
// The underscored fields reach the members directly, with no re-check; the properties go through
// the setters.
REFLECT_CLASS(Limits, tavrel::Plugin)
    .field("_fovLimits", &Limits::_fovLimits)
    .field("_panLimits", &Limits::_panLimits)
    .field("_tiltLimits", &Limits::_tiltLimits)
    .field("_limitFOV", &Limits::_limitFOV)
    .field("_limitPan", &Limits::_limitPan)
    .field("_limitTilt", &Limits::_limitTilt)
    .property("fovLimits", &Limits::fovLimits, &Limits::SetFovLimits)
    .property("panLimits", &Limits::panLimits, &Limits::SetPanLimits)
    .property("tiltLimits", &Limits::tiltLimits, &Limits::SetTiltLimits)
    .property("limitFOV", &Limits::limitFOV, &Limits::SetLimitFOV)
    .property("limitPan", &Limits::limitPan, &Limits::SetLimitPan)
    .property("limitTilt", &Limits::limitTilt, &Limits::SetLimitTilt);
