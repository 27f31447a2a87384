/*
 * Tweens live in shared states owned by the engine, while handles hold weak references that do
 * nothing once the state is gone. A frame hook calls Advance, which applies eased progress to each
 * running tween and then drops the finished ones. Killing only marks a state finished, so it stays
 * in the list until the next Advance, and every query has to test that flag.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace engine {

namespace {

void Finish(detail::TweenState& state, bool complete) {
  if (state.finished) return;
  // Set before the callbacks run, so a Kill made from inside them returns at once and completion
  // cannot happen twice.
  state.finished = true;
  if (!complete) return;
  state.world->Guarded("tween", [&] { state.apply(1.0f); });
  if (state.onComplete) state.world->Guarded("tween completion", state.onComplete);
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
  if (auto state = _state.lock()) state->ease = ease;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto state = _state.lock()) state->onComplete = std::move(callback);
  return *this;
}

bool Tween::isActive() const {
  auto state = _state.lock();
  return state && !state->finished;
}

void Tween::Kill(bool complete) {
  if (auto state = _state.lock()) Finish(*state, complete);
}

TweenEngine::TweenEngine(World& world)
    : _world(world), _hook(world.AddFrameHook(FramePhase::Tweens, [this] { Advance(_world.deltaTime()); })) {}

TweenEngine::~TweenEngine() { _world.RemoveFrameHook(_hook); }

TweenEngine& TweenEngine::Of(World& world) { return world.State<TweenEngine>(); }

// Nothing is applied here; the first value is set by the next Advance.
Tween TweenEngine::Start(std::function<void(float)> apply, float duration, Object* target) {
  auto state = std::make_shared<detail::TweenState>();
  state->world = &_world;
  state->apply = std::move(apply);
  state->duration = duration;
  state->target = Ref<Object>(target);
  state->hasTarget = target != nullptr;
  _tweens.push_back(state);
  return Tween(state);
}

bool TweenEngine::IsTweening(const Object& target) const {
  return std::any_of(_tweens.begin(), _tweens.end(), [&](const auto& tween) {
    return !tween->finished && tween->target.get() == &target;
  });
}

int TweenEngine::Kill(const Object& target, bool complete) {
  int killed = 0;
  // A completion callback may start a tween and grow _tweens, which would invalidate iterators, so
  // the loop walks a copy.
  auto tweens = _tweens;
  for (auto& tween : tweens)
    if (!tween->finished && tween->target.get() == &target) {
      Finish(*tween, complete);
      ++killed;
    }
  return killed;
}

void TweenEngine::KillAll(bool complete) {
  auto tweens = _tweens;
  for (auto& tween : tweens) Finish(*tween, complete);
}

std::size_t TweenEngine::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(_tweens.begin(), _tweens.end(), [](const auto& tween) { return !tween->finished; }));
}

void TweenEngine::Advance(float deltaTime) {
  // Tweens started by a completion callback begin with the next frame.
  auto running = _tweens;
  for (auto& tween : running) {
    // An earlier tween's callback in this same pass may have killed this one.
    if (tween->finished) continue;
    // A destroyed target ends the tween without its end value or completion callback.
    if (tween->hasTarget && !tween->target) {
      tween->finished = true;
      continue;
    }
    tween->elapsed += deltaTime;
    // A zero duration finishes here and never reaches the division below. With duration 0.5 and
    // elapsed 0.25, progress is 0.5, which OutQuad turns into 0.75.
    if (tween->elapsed >= tween->duration) {
      Finish(*tween, true);
    } else {
      float progress = Evaluate(tween->ease, tween->elapsed / tween->duration);
      _world.Guarded("tween", [&] { tween->apply(progress); });
    }
  }
  std::erase_if(_tweens, [](const auto& tween) { return tween->finished; });
}

}  // namespace engine
