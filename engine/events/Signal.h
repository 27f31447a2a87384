#pragma once
// In-code callbacks: called in the order added. A callback may add or remove
// callbacks while the signal runs; one added then runs from the next raise,
// one removed is not called again, not even later in the same raise. A
// callback may even destroy the signal's owner: the raise then ends there.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using CallbackId = std::uint64_t;

template <class... Args>
class Signal {
 public:
  using Callback = std::function<void(Args...)>;

  Signal() = default;
  ~Signal() { *_alive = false; }
  // A copy has the same callbacks and a liveness of its own.
  Signal(const Signal& other) : _slots(other._slots), _nextId(other._nextId) {}
  Signal& operator=(const Signal& other) {
    _slots = other._slots;
    _nextId = other._nextId;
    return *this;
  }

  CallbackId Add(Callback callback) {
    _slots.push_back({_nextId, std::move(callback)});
    return _nextId++;
  }

  bool Remove(CallbackId id) {
    for (auto& slot : _slots)
      if (slot.id == id && slot.callback) {
        slot.callback = nullptr;
        _hasGaps = true;
        if (_depth == 0) Compact();
        return true;
      }
    return false;
  }

  void Clear() {
    for (auto& slot : _slots) slot.callback = nullptr;
    _hasGaps = true;
    if (_depth == 0) Compact();
  }

  bool empty() const { return size() == 0; }
  std::size_t size() const {
    std::size_t count = 0;
    for (const auto& slot : _slots) count += slot.callback ? 1 : 0;
    return count;
  }

  void Invoke(Args... args) {
    std::shared_ptr<bool> alive = _alive;
    ++_depth;
    struct Leave {
      Signal& signal;
      const std::shared_ptr<bool>& alive;
      ~Leave() {
        if (*alive && --signal._depth == 0) signal.Compact();
      }
    } leave{*this, alive};
    const std::size_t count = _slots.size();
    for (std::size_t i = 0; i < count; ++i) {
      // Copied: the callback may remove itself while it runs.
      if (Callback callback = _slots[i].callback) {
        callback(args...);
        if (!*alive) return;
      }
    }
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Slot {
    CallbackId id;
    Callback callback;
  };
  void Compact() {
    if (!_hasGaps) return;
    std::erase_if(_slots, [](const Slot& slot) { return !slot.callback; });
    _hasGaps = false;
  }

  std::vector<Slot> _slots;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  CallbackId _nextId = 1;
  int _depth = 0;
  bool _hasGaps = false;
};

}  // namespace engine
