#pragma once
// A curve of keys with tangents, evaluated by cubic Hermite interpolation and
// held constant before the first and after the last key.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  // The default curve is the straight line from (0, 0) to (1, 1).
  AnimationCurve() : AnimationCurve(Linear(0, 0, 1, 1)) {}
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return _keys; }
  void AddKey(const Keyframe& key);
  bool operator==(const AnimationCurve&) const = default;

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace engine
