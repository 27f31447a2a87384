/*
 * Copies a group from one variable to another: the content variable yields its attached group and
 * SetValue stores it here.
 */
#include "src/data/ContentGroupVariable.h"

#include "engine/reflect/Reflect.h"
#include "src/data/ContentVariable.h"

namespace promenade {

void ContentGroupVariable::SetValueFromAttachedGroup(const ContentVariable* variable) {
  // A null variable leaves the held group as it is; a variable that holds no content still reaches
  // SetValue, with none.
  if (!variable) return;
  SetValue(variable->AttachedContentGroup());
}

}  // namespace promenade

using promenade::ContentGroupVariable;
// The base is registered with its fields and SetValue, and the class below names it as its parent.
REFLECT_CLASS_NAMED(promenade::Variable<engine::Ref<promenade::ContentGroup>>, "Variable<ContentGroup>", promenade::DataObject)
    .field("_value", &promenade::Variable<engine::Ref<promenade::ContentGroup>>::_value)
    .field("_onValueChanged", &promenade::Variable<engine::Ref<promenade::ContentGroup>>::_onValueChanged)
    .method("SetValue", &promenade::Variable<engine::Ref<promenade::ContentGroup>>::SetValue);
REFLECT_CLASS(ContentGroupVariable, promenade::Variable<engine::Ref<promenade::ContentGroup>>)
    .method("SetValueFromAttachedGroup", &ContentGroupVariable::SetValueFromAttachedGroup);
