#pragma once
// The canvas that covers and labels the screen: the first screen-space
// overlay root canvas, else the first canvas of any kind (an element's marker
// canvas would carry a cover or a label away with it). With none, a "Canvas"
// on the UI layer (5) with a scaler, a ray caster and an event system is made.
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace tavrel::elements {

engine::ui::Canvas& ScreenCanvas(engine::World& world);

}  // namespace tavrel::elements
