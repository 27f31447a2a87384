/*
 * Registers the sprite form of Variable first, with its fields and accessors, then SpriteVariable
 * on top of it with nothing of its own.
 */
#include "src/data/SpriteVariable.h"

#include "engine/reflect/Reflect.h"

using promenade::SpriteVariable;
// Going through SetValue, rather than the _value field, is what raises the change event.
REFLECT_CLASS_NAMED(promenade::Variable<engine::Ref<promenade::Sprite>>, "Variable<Sprite>", promenade::DataObject)
    .field("_value", &promenade::Variable<engine::Ref<promenade::Sprite>>::_value)
    .field("_onValueChanged", &promenade::Variable<engine::Ref<promenade::Sprite>>::_onValueChanged)
    .method("SetValue", &promenade::Variable<engine::Ref<promenade::Sprite>>::SetValue)
    .getter("Value", &promenade::Variable<engine::Ref<promenade::Sprite>>::Value);
REFLECT_CLASS(SpriteVariable, promenade::Variable<engine::Ref<promenade::Sprite>>);
