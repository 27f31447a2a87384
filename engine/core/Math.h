#pragma once
// Vector and rotation math with the viewer's angle conventions: a left-handed
// frame (x right, y up, z forward), angles in degrees, and Euler(x, y, z)
// applied as z about forward, then x about right, then y about up, each about
// the parent's axes. Positive x pitches forward down; positive y turns right.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Matrix4 = glm::mat4;

namespace Mathf {
constexpr float PI = 3.14159265358979323846f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;

float Clamp(float value, float min, float max);
float Clamp01(float value);
// Wraps into [0, length): value - floor(value / length) * length.
float Repeat(float value, float length);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
// The shortest signed difference from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
// Interpolates along the shorter way round the circle; t is clamped to [0, 1].
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
bool Approximately(float a, float b);
}  // namespace Mathf

class Quaternion {
 public:
  Quaternion() = default;
  Quaternion(float x, float y, float z, float w) : _q(w, x, y, z) {}
  explicit Quaternion(const glm::quat& q) : _q(q) {}

  static Quaternion identity() { return {}; }
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  // The rotation that looks along forward with up as close to up as possible.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
  // Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Inverse(const Quaternion& q) { return Quaternion(glm::inverse(q._q)); }
  static float Angle(const Quaternion& a, const Quaternion& b);

  // Euler angles that give back this rotation, each in [0, 360).
  Vector3 eulerAngles() const;

  float x() const { return _q.x; }
  float y() const { return _q.y; }
  float z() const { return _q.z; }
  float w() const { return _q.w; }
  const glm::quat& glm() const { return _q; }

  Quaternion operator*(const Quaternion& other) const { return Quaternion(_q * other._q); }
  Vector3 operator*(const Vector3& v) const { return _q * v; }
  bool operator==(const Quaternion& other) const { return _q == other._q; }

 private:
  glm::quat _q{1, 0, 0, 0};
};

}  // namespace engine
