#pragma once
// An editor-configured response: calls stored with the tour (persistent calls)
// followed by listeners added by code at run time. This file holds the
// run-time half; the persistent calls are read from tour data.
#include <functional>

#include "engine/events/Signal.h"

namespace engine {

template <class... Args>
class Response {
 public:
  using Listener = std::function<void(Args...)>;

  CallbackId AddListener(Listener listener) { return _listeners.Add(std::move(listener)); }
  bool RemoveListener(CallbackId id) { return _listeners.Remove(id); }
  // Removes only listeners added by code; the stored calls stay.
  void RemoveAllListeners() { _listeners.Clear(); }
  std::size_t listenerCount() const { return _listeners.size(); }

  void Invoke(Args... args) { _listeners.Invoke(args...); }

 private:
  Signal<Args...> _listeners;
};

}  // namespace engine
