#pragma once
// What the service's requests share: the failure text, whether they are done,
// and their completion events, raised once: OnComplete, then OnSuccess or
// OnError.
#include <string>

#include "engine/events/Signal.h"

namespace tavrel {

template <class Request>
class GoogleStreetViewCompletion {
 public:
  engine::Signal<Request&> OnComplete;
  engine::Signal<Request&> OnSuccess;
  engine::Signal<Request&> OnError;

  const std::string& error() const { return _error; }
  bool hasErrors() const { return !_error.empty(); }
  bool isDone() const { return _isDone; }
  bool keepWaiting() const { return !_isDone; }

 protected:
  void RaiseCompletion(Request& self) {
    _isDone = true;
    OnComplete.Invoke(self);
    (hasErrors() ? OnError : OnSuccess).Invoke(self);
  }

  std::string _error;
  bool _isDone = false;
};

}  // namespace tavrel
