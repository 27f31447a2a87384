#pragma once
// A data asset holding one current value. Setting the value stores it, then
// raises the change event (every time, even to the value it already holds),
// so every listener reads the new value. The variable does not own what it
// holds: held assets belong to the asset store, features to their layer.
#include <utility>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/data/DataObject.h"
#include "src/data/Event.h"

namespace promenade {

template <class T>
class Variable : public DataObject {
 public:
  using ValueType = T;

  const T& Value() const { return _value; }
  void SetValue(T value) {
    _value = std::move(value);
    if (_onValueChanged) _onValueChanged->Raise();
  }

  const engine::Ref<Event>& onValueChanged() const { return _onValueChanged; }
  Event* changeEvent() const override { return _onValueChanged.get(); }
  void SetOnValueChanged(engine::Ref<Event> event) { _onValueChanged = std::move(event); }

 protected:
  Variable() = default;

  REFLECTED(Variable);
  T _value{};
  engine::Ref<Event> _onValueChanged;
};

}  // namespace promenade
