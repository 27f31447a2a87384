/*
 * Registers the float variable and its base, so that tour data can set the value and responses can
 * call SetValue.
 */
#include "src/data/FloatVariable.h"

#include "engine/reflect/Reflect.h"

using promenade::FloatVariable;
REFLECT_CLASS_NAMED(promenade::Variable<float>, "Variable<float>", promenade::DataObject)
    .field("_value", &promenade::Variable<float>::_value)
    .field("_onValueChanged", &promenade::Variable<float>::_onValueChanged)
    .method("SetValue", &promenade::Variable<float>::SetValue);
REFLECT_CLASS(FloatVariable, promenade::Variable<float>);
