#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

std::vector<Graphic*> GraphicRaycaster::DrawOrder(const Canvas& rootCanvas) {
  std::vector<Graphic*> graphics;
  for (Graphic* graphic : rootCanvas.gameObject().GetComponentsInChildren<Graphic>())
    if (graphic->enabled()) graphics.push_back(graphic);
  return graphics;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Canvas* own = canvas();
  if (!own || own->renderMode != Canvas::RenderMode::ScreenSpaceOverlay) return;
  const Vector2& screen = UISystem::Of(world()).screenSize();
  const Vector2& point = eventData.position;
  if (point.x < 0 || point.y < 0 || point.x > screen.x || point.y > screen.y) return;

  std::vector<RaycastResult> found;
  std::vector<Graphic*> order = DrawOrder(own->rootCanvas());
  for (std::size_t depth = 0; depth < order.size(); ++depth) {
    Graphic* graphic = order[depth];
    if (!graphic->raycastTarget || graphic->canvas() != own) continue;
    if (ignoreReversedGraphics && graphic->transform().forward().z <= 0) continue;
    if (!graphic->Raycast(point)) continue;
    RaycastResult hit;
    hit.gameObject = &graphic->gameObject();
    hit.module = this;
    hit.depth = static_cast<int>(depth);
    hit.screenPosition = point;
    hit.worldPosition = Vector3(point, graphic->transform().position().z);
    hit.worldNormal = -graphic->transform().forward();
    found.push_back(hit);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.depth > b.depth; });
  for (RaycastResult& hit : found) {
    hit.index = static_cast<int>(results.size());
    results.push_back(hit);
  }
}

int GraphicRaycaster::sortOrderPriority() const {
  Canvas* own = canvas();
  return own && own->renderMode == Canvas::RenderMode::ScreenSpaceOverlay ? own->rootCanvas().sortingOrder : INT_MIN;
}

int GraphicRaycaster::renderOrderPriority() const {
  Canvas* own = canvas();
  if (!own || own->renderMode != Canvas::RenderMode::ScreenSpaceOverlay) return INT_MIN;
  auto roots = UISystem::Of(world()).RootCanvases();
  auto at = std::find(roots.begin(), roots.end(), &own->rootCanvas());
  return static_cast<int>(at - roots.begin());
}

const Object* GraphicRaycaster::sortingRoot() const {
  Canvas* own = canvas();
  return own ? static_cast<const Object*>(&own->rootCanvas()) : this;
}

}  // namespace engine::ui
