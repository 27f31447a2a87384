/*
 * Registers the five pointer events under their own names, with tavrel::Plugin as the base class.
 * The hasOwner flag is not among these fields, so it remains state set by code.
 */
#include "src/interactive/InteractiveElementGlobalActions.h"

#include "engine/reflect/Reflect.h"

using tavrel::elements::InteractiveElementGlobalActions;
REFLECT_CLASS(InteractiveElementGlobalActions, tavrel::Plugin)
    .field("OnClick", &InteractiveElementGlobalActions::OnClick)
    .field("OnPointerDown", &InteractiveElementGlobalActions::OnPointerDown)
    .field("OnPointerUp", &InteractiveElementGlobalActions::OnPointerUp)
    .field("OnPointerEnter", &InteractiveElementGlobalActions::OnPointerEnter)
    .field("OnPointerExit", &InteractiveElementGlobalActions::OnPointerExit);
