/*
 * Describes the audio clip variable to reflection in two steps: the Variable instance with its
 * fields and setter, then AudioClipVariable, which names that instance as its base.
 */
#include "src/data/AudioClipVariable.h"

#include "engine/reflect/Reflect.h"

using promenade::AudioClipVariable;
REFLECT_CLASS_NAMED(promenade::Variable<engine::Ref<promenade::AudioClip>>, "Variable<AudioClip>", promenade::DataObject)
    .field("_value", &promenade::Variable<engine::Ref<promenade::AudioClip>>::_value)
    .field("_onValueChanged", &promenade::Variable<engine::Ref<promenade::AudioClip>>::_onValueChanged)
    .method("SetValue", &promenade::Variable<engine::Ref<promenade::AudioClip>>::SetValue);
REFLECT_CLASS(AudioClipVariable, promenade::Variable<engine::Ref<promenade::AudioClip>>);
