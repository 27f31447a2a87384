#pragma once
// A view that adds nothing: a dialog shown and hidden like any other view.
#include "src/ui/UIView.h"

namespace promenade {

class UIDialog : public UIView {};

}  // namespace promenade
