#pragma once
// An editor-configured response: calls stored with the tour (persistent calls)
// followed by listeners added by code at run time. In data a response is a
// list of {"target": <reference>, "method": "Name", "arg": <value>}. With one
// argument, a call to a one-argument method without "arg" gets the argument
// the response is invoked with; "arg" fixes it instead.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/events/PersistentCalls.h"
#include "engine/events/Signal.h"
#include "engine/reflect/Argument.h"
#include "engine/reflect/Serializer.h"

namespace engine {

// The base every response shares, so derived response classes (a FloatResponse)
// read and write like the template they derive from.
class ResponseBase {
 public:
  PersistentCalls& persistentCalls() { return _calls; }
  const PersistentCalls& persistentCalls() const { return _calls; }
  std::size_t persistentCallCount() const { return _calls.size(); }

 protected:
  PersistentCalls _calls;
};

template <class... Args>
class Response : public ResponseBase {
  static_assert(sizeof...(Args) <= 1, "a response has no argument or one");

 public:
  using Listener = std::function<void(Args...)>;

  CallbackId AddListener(Listener listener) { return _listeners.Add(std::move(listener)); }
  bool RemoveListener(CallbackId id) { return _listeners.Remove(id); }
  // Removes only listeners added by code; the stored calls stay.
  void RemoveAllListeners() { _listeners.Clear(); }
  std::size_t listenerCount() const { return _listeners.size(); }

  // Adds a stored call to a registered method, as tour data does; returns the
  // problem (and adds nothing), or an empty string.
  std::string AddPersistentCall(Object& target, std::string_view method) {
    return _calls.Add(target, method, nullptr, InvokeArgumentOf());
  }
  template <class A>
  std::string AddPersistentCall(Object& target, std::string_view method, A fixedArgument) {
    using Stored = typename reflect::ArgumentTraits<A>::Stored;
    auto stored = std::make_shared<Stored>(reflect::ArgumentTraits<A>::Store(fixedArgument));
    return _calls.Add(target, method, std::move(stored), InvokeArgumentOf());
  }

  // Stored calls first, then run-time listeners.
  void Invoke(Args... args) {
    if constexpr (sizeof...(Args) == 0) {
      _calls.Run(nullptr);
    } else {
      auto stored = (reflect::ArgumentTraits<Args>::Store(args), ...);
      _calls.Run(&stored);
    }
    _listeners.Invoke(args...);
  }

  // What a one-argument response hands to its calls.
  static std::optional<InvokeArgument> InvokeArgumentOf() {
    if constexpr (sizeof...(Args) == 0) {
      return std::nullopt;
    } else {
      using Stored = typename reflect::ArgumentTraits<Args...>::Stored;
      return InvokeArgument{std::type_index(typeid(Stored)), reflect::Describe<Stored>()};
    }
  }

 private:
  Signal<Args...> _listeners;
};

namespace reflect {

template <class T>
  requires std::is_base_of_v<ResponseBase, T>
struct Serializer<T> {
  static void Read(const Json& json, T& value, ReadContext& context) {
    value.persistentCalls().Read(json, context, T::InvokeArgumentOf());
  }
  static Json Write(const T& value, WriteContext& context) { return value.persistentCalls().Write(context); }
  static std::string Describe() {
    return "a list of calls {\"target\": <reference>, \"method\": \"Name\", \"arg\": <value>}";
  }
};

}  // namespace reflect
}  // namespace engine
