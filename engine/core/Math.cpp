/*
 * Implements scalar helpers and a quaternion class on top of glm. Angles come in and go out in
 * degrees and are converted to radians just around the glm and trigonometric calls. The angle
 * helpers build on Repeat for wrapping, and Euler and eulerAngles must agree on one rotation order
 * to undo each other.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace Mathf {

// When min is greater than max, min wins: Clamp(5, 3, 1) is 3.
float Clamp(float value, float min, float max) { return std::max(min, std::min(max, value)); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Repeat(float value, float length) {
  // floor rounds down for negatives too, so Repeat(-30, 360) is -30 + 360 = 330.
  float wrapped = value - std::floor(value / length) * length;
  // Rounding can land exactly on length for tiny negative values.
  return wrapped >= length ? 0.0f : wrapped;
}
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of a division by zero.
float InverseLerp(float a, float b, float value) { return a == b ? 0.0f : Clamp01((value - a) / (b - a)); }
float DeltaAngle(float current, float target) {
  // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
  float delta = Repeat(target - current, 360.0f);
  return delta > 180.0f ? delta - 360.0f : delta;
}
// The result is not wrapped: from 350 to 10 with t = 1 it is 370.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself prevents overshoot and lets callers compare for arrival exactly.
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
bool Approximately(float a, float b) {
  // The tolerance is a fixed 8e-6 up to magnitude 8 and grows in proportion above it, to about
  // 0.001 at 1000.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8);
}

}  // namespace Mathf

Quaternion Quaternion::Euler(float x, float y, float z) {
  glm::quat qx = glm::angleAxis(x * Mathf::Deg2Rad, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(y * Mathf::Deg2Rad, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(z * Mathf::Deg2Rad, glm::vec3(0, 0, 1));
  // A quaternion product applies its right factor first; changing this order means changing the
  // formulas in eulerAngles.
  return Quaternion(qy * qx * qz);
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  return Quaternion(glm::angleAxis(degrees * Mathf::Deg2Rad, glm::normalize(axis)));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  if (glm::length(forward) < 1e-6f) return identity();
  Vector3 z = glm::normalize(forward);
  Vector3 x = glm::cross(up, z);
  // With up parallel to forward the cross product vanishes, so another up is chosen. For forward
  // (0, 1, 0) it is (0, 0, -1), which gives x = (1, 0, 0).
  if (glm::length(x) < 1e-6f) x = glm::cross(std::abs(z.y) > 0.5f ? Vector3(0, 0, -z.y) : Vector3(0, 1, 0), z);
  x = glm::normalize(x);
  Vector3 y = glm::cross(z, x);
  return Quaternion(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  // q and -q are the same rotation; flipping the end when the dot product is negative picks the
  // shorter arc.
  glm::quat end = glm::dot(a._q, b._q) < 0 ? -b._q : b._q;
  return Quaternion(glm::normalize(a._q * (1 - t) + end * t));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return Quaternion(glm::slerp(a._q, b._q, Mathf::Clamp01(t)));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // atan2 keeps precision for nearly equal rotations, where acos does not.
  glm::quat difference = glm::inverse(a._q) * b._q;
  float sine = glm::length(glm::vec3(difference.x, difference.y, difference.z));
  // The absolute value treats q and -q alike and keeps the angle within 0 to 180.
  return 2.0f * std::atan2(sine, std::abs(difference.w)) * Mathf::Rad2Deg;
}

Vector3 Quaternion::eulerAngles() const {
  const glm::quat q = glm::normalize(_q);
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float x, y, z;
  if (std::abs(sinX) < 0.99999f) {
    x = std::asin(sinX);
    y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {
    // Looking straight up or down: only y - z is defined, so z is taken as 0.
    x = std::copysign(Mathf::PI / 2, sinX);
    // At this pole x and w share the factor cos(x / 2) with y, so their ratio still yields the
    // turn about up.
    y = 2.0f * std::atan2(q.y, q.w);
    z = 0;
  }
  return {Mathf::Repeat(x * Mathf::Rad2Deg, 360), Mathf::Repeat(y * Mathf::Rad2Deg, 360),
          Mathf::Repeat(z * Mathf::Rad2Deg, 360)};
}

}  // namespace engine
