#pragma once
// A verify hook: every function gets the same proposed value and the result of
// the last one is the value used; an empty hook leaves the value unchanged.
#include <functional>
#include <vector>

#include "engine/events/Signal.h"

namespace engine {

template <class T>
class Hook {
 public:
  using Function = std::function<T(T)>;

  CallbackId Add(Function function) {
    _functions.push_back({_nextId, std::move(function)});
    return _nextId++;
  }
  bool Remove(CallbackId id) {
    return std::erase_if(_functions, [&](const Entry& entry) { return entry.id == id; }) > 0;
  }
  bool empty() const { return _functions.empty(); }
  std::size_t size() const { return _functions.size(); }

  T Apply(T proposed) const {
    auto functions = _functions;  // a function may change the hook
    T result = proposed;
    for (const auto& entry : functions) result = entry.function(proposed);
    return result;
  }

 private:
  struct Entry {
    CallbackId id;
    Function function;
  };
  std::vector<Entry> _functions;
  CallbackId _nextId = 1;
};

}  // namespace engine
