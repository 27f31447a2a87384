/*
 * Registers the string form of Variable with its value, change event and SetValue, then
 * StringVariable as a subclass that adds no members.
 */
#include "src/data/StringVariable.h"

#include "engine/reflect/Reflect.h"

using promenade::StringVariable;
REFLECT_CLASS_NAMED(promenade::Variable<std::string>, "Variable<string>", promenade::DataObject)
    .field("_value", &promenade::Variable<std::string>::_value)
    .field("_onValueChanged", &promenade::Variable<std::string>::_onValueChanged)
    .method("SetValue", &promenade::Variable<std::string>::SetValue);
REFLECT_CLASS(StringVariable, promenade::Variable<std::string>);
