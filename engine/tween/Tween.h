#pragma once
// Tweens: a value moved from where it is to an end value over a duration,
// through a getter and a setter, advanced by the World's frame time after
// every Update. A tween may name a target object; it stops when the target is
// destroyed, and it can be found and killed by that target.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class World;

namespace detail {
struct TweenState {
  const World* world = nullptr;
  Ref<Object> target;
  bool hasTarget = false;
  float duration = 0;
  float elapsed = 0;
  Ease ease = Ease::OutQuad;
  bool finished = false;
  std::function<void(float)> apply;  // eased progress in [0, 1]
  std::function<void()> onComplete;
};

inline float Interpolate(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 Interpolate(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
inline Vector3 Interpolate(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Color Interpolate(const Color& a, const Color& b, float t) {
  return {Interpolate(a.r, b.r, t), Interpolate(a.g, b.g, t), Interpolate(a.b, b.b, t), Interpolate(a.a, b.a, t)};
}
}  // namespace detail

// A handle to a running tween; it outlives the tween harmlessly.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<detail::TweenState> state) : _state(std::move(state)) {}

  Tween& SetEase(Ease ease);
  Tween& OnComplete(std::function<void()> callback);
  bool isActive() const;
  // Stops where it is, or jumps to the end value and completes.
  void Kill(bool complete = false);

 private:
  std::weak_ptr<detail::TweenState> _state;
};

class TweenEngine {
 public:
  explicit TweenEngine(World& world);
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // The World's tween engine, made and hooked into its frames on first use.
  static TweenEngine& Of(World& world);

  template <class T>
  Tween To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
           Object* target = nullptr) {
    T start = getter();
    return Start(
        [setter = std::move(setter), start, end](float progress) {
          setter(detail::Interpolate(start, end, progress));
        },
        duration, target);
  }

  bool IsTweening(const Object& target) const;
  // Kills every tween of the target; returns how many.
  int Kill(const Object& target, bool complete = false);
  void KillAll(bool complete = false);
  std::size_t activeCount() const;

  void Advance(float deltaTime);

 private:
  Tween Start(std::function<void(float)> apply, float duration, Object* target);

  World& _world;
  std::uint64_t _hook;
  std::vector<std::shared_ptr<detail::TweenState>> _tweens;
};

}  // namespace engine
