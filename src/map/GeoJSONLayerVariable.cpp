/*
 * Registers the layer variable for reflection in two steps: first its Variable base with both
 * fields and SetValue, then the class itself, which adds no members of its own.
 */
#include "src/map/GeoJSONLayerVariable.h"

#include "engine/reflect/Reflect.h"

using promenade::GeoJSONLayerVariable;
using GeoJSONLayerVariableBase = promenade::Variable<engine::Ref<promenade::GeoJSONLayer>>;
REFLECT_CLASS_NAMED(GeoJSONLayerVariableBase, "Variable<GeoJSONLayer>", promenade::DataObject)
    .field("_value", &GeoJSONLayerVariableBase::_value)
    .field("_onValueChanged", &GeoJSONLayerVariableBase::_onValueChanged)
    .method("SetValue", &GeoJSONLayerVariableBase::SetValue);
REFLECT_CLASS(GeoJSONLayerVariable, GeoJSONLayerVariableBase);
