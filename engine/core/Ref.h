#pragma once
// Non-owning reference to an engine object. Reads as empty once the target is
// destroyed, which is the engine's "is it alive" test.
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Thrown when code uses a reference that is empty or whose target is gone; the
// engine reports it like any other exception from a component.
class NullReferenceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : _target(target), _liveness(LivenessOf(target)) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : _target(other.get()), _liveness(LivenessOf(_target)) {}

  T* get() const { return alive() ? _target : nullptr; }
  explicit operator bool() const { return alive(); }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  // Two references are equal when they name the same target, alive or not;
  // an empty reference equals one whose target is gone, as in the engine.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return get() == other.get();
  }
  bool operator==(std::nullptr_t) const { return !alive(); }
  bool operator==(const T* other) const { return get() == other; }

  // Orders by the target's identity, alive or not, so a destroyed target does
  // not move its entry in a map keyed by references.
  bool operator<(const Ref& other) const { return std::less<const T*>{}(_target, other._target); }
  std::size_t Hash() const { return std::hash<const T*>{}(_target); }

  void Reset() {
    _target = nullptr;
    _liveness.reset();
  }

 private:
  template <class U>
  friend class Ref;

  bool alive() const { return _target && _liveness && _liveness->alive; }
  T& Checked() const {
    if (!alive()) throw NullReferenceError("The object of type " + ShortTypeName(typeid(T)) + " has been destroyed or was never set");
    return *_target;
  }
  static std::shared_ptr<detail::Liveness> LivenessOf(T* target) {
    if (!target) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<const Object*>(target)->liveness();
    } else {
      auto* object = dynamic_cast<const Object*>(target);
      return object ? object->liveness() : nullptr;
    }
  }

  T* _target = nullptr;
  std::shared_ptr<detail::Liveness> _liveness;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  std::size_t operator()(const engine::Ref<T>& ref) const { return ref.Hash(); }
};
