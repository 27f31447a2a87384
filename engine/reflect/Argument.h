#pragma once
// How a method argument is stored in a persistent call and handed to the
// method. Object arguments (T*, T&, Ref<T>) are stored as Ref<T>, so a call
// whose argument is gone passes null (T*) or reports the dead reference (T&);
// other arguments are stored as their plain value.
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine::reflect {

template <class P>
struct ArgumentTraits {
  using Stored = std::remove_cvref_t<P>;
  static_assert(!std::is_lvalue_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>,
                "a method argument by non-const reference must be an engine object");
  static const Stored& Pass(const Stored& stored) { return stored; }
  static Stored Store(const Stored& value) { return value; }
};

template <class T>
struct ArgumentTraits<T*> {
  using Stored = Ref<std::remove_const_t<T>>;
  static T* Pass(const Stored& stored) { return stored.get(); }
  static Stored Store(T* value) { return Stored(const_cast<std::remove_const_t<T>*>(value)); }
};

template <class T>
  requires std::is_base_of_v<Object, std::remove_const_t<T>>
struct ArgumentTraits<T&> {
  using Stored = Ref<std::remove_const_t<T>>;
  static T& Pass(const Stored& stored) { return *stored; }
  static Stored Store(T& value) { return Stored(const_cast<std::remove_const_t<T>*>(&value)); }
};

template <class T>
struct ArgumentTraits<Ref<T>> {
  using Stored = Ref<T>;
  static const Stored& Pass(const Stored& stored) { return stored; }
  static Stored Store(const Stored& value) { return value; }
};

template <class T>
struct ArgumentTraits<const Ref<T>&> : ArgumentTraits<Ref<T>> {};

}  // namespace engine::reflect
