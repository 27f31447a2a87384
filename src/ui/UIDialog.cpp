/*
 * Registers the dialog with reflection as a kind of view.
 */
#include "src/ui/UIDialog.h"

#include "engine/reflect/Reflect.h"

using promenade::UIDialog;
REFLECT_CLASS(UIDialog, promenade::UIView);
