/*
 * Gives access to the name of the feature a variable holds, and registers the variable type for
 * reflection.
 */
#include "src/map/FeatureVariable.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace promenade {

std::optional<std::string> FeatureVariable::FeatureName() const {
  // An unnamed feature also yields no name, but only a missing feature is logged.
  if (const Feature* feature = _value.get()) return feature->Name();
  engine::LogError("FeatureVariable : " + name() + " holds no feature");
  return std::nullopt;
}

}  // namespace promenade

using promenade::FeatureVariable;
using FeatureVariableBase = promenade::Variable<engine::Ref<promenade::Feature>>;
REFLECT_CLASS_NAMED(FeatureVariableBase, "Variable<Feature>", promenade::DataObject)
    .field("_value", &FeatureVariableBase::_value)
    .field("_onValueChanged", &FeatureVariableBase::_onValueChanged)
    .method("SetValue", &FeatureVariableBase::SetValue);
// Adds no fields, since the value and its change event are registered on the base.
REFLECT_CLASS(FeatureVariable, FeatureVariableBase);
