/*
 * Keeps a pointer at half the screen's width and height by handing it to the standalone input
 * module on each update, and has the module release it when the component is disabled.
 */
#include "engine/ui/GazePointer.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"

namespace engine::ui {

namespace {
StandaloneInputModule* Module(World& world) {
  EventSystem* system = EventSystem::current(world);
  return system ? dynamic_cast<StandaloneInputModule*>(system->currentInputModule()) : nullptr;
}
}  // namespace

void GazePointer::Update() {
  StandaloneInputModule* module = Module(world());
  // Without a current event system, or with another kind of input module, the frame passes with no
  // pointer.
  if (!module) return;
  const Screen& screen = Screen::Of(world());
  module->ProcessPointer({kPointerId, Vector2(screen.width() / 2.0f, screen.height() / 2.0f)});
}

void GazePointer::OnDisable() {
  if (StandaloneInputModule* module = Module(world())) module->ReleasePointer(kPointerId);
}

}  // namespace engine::ui

REFLECT_CLASS(engine::ui::GazePointer, engine::Component);
