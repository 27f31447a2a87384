/*
 * Creates the overlay object under the screen canvas, sizes a derived class's graphic to it and
 * removes it again. A derived Init calls the base Init, adds its graphic and passes that to
 * FitToScreen, which picks the placement by the canvas's render mode. Dispose is reached through
 * the root's OnFinish or through OnDestroy, and displayGameObject tells whether there is still an
 * overlay to remove.
 */
#include "src/interactive/transitions/UITransition.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/interactive/ScreenCanvas.h"

namespace tavrel::transitions {

using engine::ui::Canvas;

void UITransition::Init() {
  _canvas = &elements::ScreenCanvas(world());
  engine::GameObject& display = world().CreateGameObject(containerName(), &_canvas->transform());
  display.SetLayer(_canvas->gameObject().layer());
  display.AddComponent<engine::ui::RectTransform>();
  // Earlier siblings are drawn first, so index 0 puts the overlay behind the rest of the canvas.
  if (underUI) display.transform().SetSiblingIndex(0);
  displayGameObject = &display;
}

void UITransition::FitToScreen(engine::ui::Graphic& graphic) {
  _graphic = &graphic;
  // From here on the graphic's own canvas counts. If it has none, _canvas stays empty and Process
  // does nothing.
  _canvas = graphic.canvas();
  if (!_canvas) return;
  switch (_canvas->renderMode) {
    case Canvas::RenderMode::ScreenSpaceOverlay: {
      auto* rect = graphic.rectTransform();
      if (!rect) return;
      rect->SetAnchorMin({0, 0});
      rect->SetAnchorMax({1, 1});
      rect->SetPivot({0.5f, 0.5f});
      rect->SetLocalPosition({0, 0, 0});
      // With the anchors on opposite corners of the parent, a zero size delta means exactly the
      // parent's size.
      rect->SetSizeDelta({0, 0});
      rect->SetLocalScale(engine::Vector3(sizeMultiplier));
      break;
    }
    case Canvas::RenderMode::WorldSpace:
      FitToCamera();
      break;
    case Canvas::RenderMode::ScreenSpaceCamera:
      break;
  }
}

void UITransition::FitToCamera() {
  if (!_canvas || !_graphic) return;
  engine::Camera* camera = _canvas->worldCamera ? _canvas->worldCamera.get() : engine::Camera::main(world());
  if (!camera) return;
  // Half the height the camera sees, for a perspective camera at distance 1: a field of view of 90
  // degrees gives tan(45°) = 1.
  const float h = camera->orthographic() ? camera->orthographicSize()
                                         : std::tan(camera->fieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
  const engine::Screen& screen = engine::Screen::Of(world());
  const float width = static_cast<float>(screen.width()), height = static_cast<float>(screen.height());
  const float s = sizeMultiplier * 2 * h / height * 10;
  engine::Transform& placed = _graphic->transform();
  const engine::Transform& eye = camera->transform();
  placed.SetPosition(eye.position() + eye.forward());
  placed.SetRotation(eye.rotation());
  placed.SetLocalScale({s * width / height, s, s});
}

void UITransition::Process() {
  // A world-space plane does not follow the camera by itself, so it is placed again at each step.
  if (_canvas && _canvas->renderMode == Canvas::RenderMode::WorldSpace) FitToCamera();
}

void UITransition::DisposeWithRoot() {
  // The root is looked up now, so the parent links must be set before this call. The callback
  // holds a Ref because this transition may be gone when the root finishes.
  rootTransition().OnFinish.Add([self = engine::Ref<UITransition>(this)](Transition&) {
    if (self) self->Dispose();
  });
}

void UITransition::Dispose() {
  TimeBasedTransition::Dispose();
  _canvas = nullptr;
  _graphic = nullptr;
  if (displayGameObject) world().Destroy(*displayGameObject);
  // Cleared so that a second Dispose, or OnDestroy after it, finds nothing left to destroy.
  displayGameObject = nullptr;
}

// A tree dropped before its root finished (its action abandoned) must not
// leave its cover on the screen.
void UITransition::OnDestroy() {
  if (displayGameObject) Dispose();
}

}  // namespace tavrel::transitions

using tavrel::transitions::UITransition;
REFLECT_CLASS(UITransition, tavrel::transitions::TimeBasedTransition)
    .field("underUI", &UITransition::underUI)
    .field("sizeMultiplier", &UITransition::sizeMultiplier);
