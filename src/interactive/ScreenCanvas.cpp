/*
 * Picks a canvas for covers and labels by falling order of preference and builds one only when the
 * search finds none at all.
 */
#include "src/interactive/ScreenCanvas.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace tavrel::elements {

namespace {

using engine::ui::Canvas;

constexpr int kUILayer = 5;

Canvas& MakeCanvas(engine::World& world) {
  engine::GameObject& object = world.CreateGameObject("Canvas");
  object.SetLayer(kUILayer);
  object.AddComponent<engine::ui::RectTransform>();
  Canvas& canvas = object.AddComponent<Canvas>();
  object.AddComponent<engine::ui::CanvasScaler>();
  object.AddComponent<engine::ui::GraphicRaycaster>();
  // Made last, so the new canvas has both its ray caster and an event system for pointer input.
  engine::ui::EventSystem::EnsureExists(world);
  return canvas;
}

}  // namespace

Canvas& ScreenCanvas(engine::World& world) {
  for (Canvas* canvas : world.FindObjectsOfType<Canvas>())
    if (canvas->isRootCanvas() && canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) return *canvas;
  // This also finds a canvas made by an earlier call, whatever its render mode, so repeated calls
  // do not pile up canvases.
  if (Canvas* any = world.FindObjectOfType<Canvas>()) return *any;
  return MakeCanvas(world);
}

}  // namespace tavrel::elements
