#include "engine/ui/Image.h"

#include "engine/core/Math.h"

namespace engine::ui {

void Image::SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }

}  // namespace engine::ui
