#include "app/KeyboardShortcuts.h"

#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/scene/World.h"
#include "src/ui/UIMain.h"
#include "src/ui/UIView.h"
#include "src/viewer/Pano.h"

namespace promenade {

namespace {

// -1, 0 or 1 as one key, the other or both are held.
float Axis(const engine::Input& input, const char* negative, const char* positive) {
  return (input.GetKey(positive) ? 1.0f : 0.0f) - (input.GetKey(negative) ? 1.0f : 0.0f);
}

}  // namespace

void KeyboardShortcuts::Update() {
  engine::Input& input = engine::Input::Of(world());
  TurnView();
  if (input.GetKeyDown("Escape")) GoBack();
  if (input.GetKeyDown("F11") && _window) _window->SetFullscreen(!_window->fullscreen());
}

void KeyboardShortcuts::TurnView() {
  const engine::Input& input = engine::Input::Of(world());
  const float pan = Axis(input, "Left", "Right"), tilt = Axis(input, "Down", "Up");
  if (pan == 0 && tilt == 0) return;
  const float step = world().deltaTime();
  for (tavrel::Pano* pano : world().FindObjectsOfType<tavrel::Pano>()) {
    // A viewpoint in a transition ignores input, as its controls do.
    if (!pano->isActiveAndEnabled() || !pano->started() || pano->locked) continue;
    if (pan != 0) pano->SetPan(pano->pan() + pan * kPanSpeed * step);
    if (tilt != 0) pano->SetTilt(pano->tilt() + tilt * kTiltSpeed * step);
  }
}

// The top view of the stack is hidden; a stack down to one view that is not
// its start view goes back to the start view; at the start view nothing happens.
void KeyboardShortcuts::GoBack() {
  UIMain* stack = world().FindObjectOfType<UIMain>();
  if (!stack) return;
  const auto& views = stack->activeViews();
  if (views.size() > 1) {
    stack->HideView(views.back().get());
    return;
  }
  UIView* start = stack->_startView.get();
  if (start && (views.empty() || views.back().get() != start)) stack->ShowUniqueView(start);
}

KeyboardShortcuts& AddKeyboardShortcuts(engine::World& world, engine::Window& window) {
  auto& shortcuts = world.CreateGameObject("Keyboard Shortcuts").AddComponent<KeyboardShortcuts>();
  shortcuts.SetWindow(&window);
  return shortcuts;
}

}  // namespace promenade
