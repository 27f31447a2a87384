/*
 * UITransition supplies the overlay object and its removal; this class puts an image on it and
 * recolours that image at each step.
 */
#include "src/interactive/transitions/TintTransition.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"

namespace tavrel::transitions {

void TintTransition::Init() {
  UITransition::Init();
  // The base Init must have run, as it creates displayGameObject.
  _image = &displayGameObject->AddComponent<engine::ui::Image>();
  _image->SetColor(fromColor);
  FitToScreen(*_image);
  // Needed because Finish here clears started and leaves the overlay standing.
  DisposeWithRoot();
}

void TintTransition::Process() {
  UITransition::Process();
  if (_image) _image->SetColor(engine::Color::Lerp(fromColor, toColor, curvedProgress()));
}

void TintTransition::Dispose() {
  UITransition::Dispose();
  _image = nullptr;
}

}  // namespace tavrel::transitions

using tavrel::transitions::TintTransition;
REFLECT_CLASS(TintTransition, tavrel::transitions::UITransition)
    .field("fromColor", &TintTransition::fromColor)
    .field("toColor", &TintTransition::toColor);
