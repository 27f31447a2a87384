/*
 * Collects the graphics of one canvas that lie under a pointer and appends them to a shared result
 * list. Raycast rejects points outside the viewed area, walks the root canvas's drawing order and
 * keeps the graphics of its own canvas that pass the tests. Prioritise then adds what ranks a hit
 * against those of other canvases.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
  Canvas* own = canvas();
  return own ? own->eventCamera() : nullptr;
}

std::vector<Graphic*> GraphicRaycaster::DrawOrder(const Canvas& rootCanvas) {
  std::vector<Graphic*> graphics;
  for (Graphic* graphic : rootCanvas.gameObject().GetComponentsInChildren<Graphic>())
    if (graphic->enabled()) graphics.push_back(graphic);
  return graphics;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  Canvas* own = canvas();
  if (!own) return;
  const Camera* camera = eventCamera();
  const Vector2& point = eventData.position;
  Screen& screen = Screen::Of(world());
  Rect area = camera ? camera->pixelRect() : Rect{0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
  if (point.x < area.x || point.y < area.y || point.x > area.xMax() || point.y > area.yMax()) return;

  Vector3 viewDirection = camera ? camera->ScreenPointToRay(point).direction : Vector3(0, 0, 1);
  std::vector<RaycastResult> found;
  // The order comes from the root canvas, so depths of nested canvases count on one scale and can
  // be compared.
  std::vector<Graphic*> order = DrawOrder(own->rootCanvas());
  for (std::size_t depth = 0; depth < order.size(); ++depth) {
    Graphic* graphic = order[depth];
    // Graphics of a nested canvas are passed over here but still use up a depth number.
    if (!graphic->raycastTarget || graphic->canvas() != own) continue;
    // A graphic seen exactly edge-on gives 0 and is dropped along with the reversed ones.
    if (ignoreReversedGraphics && glm::dot(viewDirection, graphic->transform().forward()) <= 0) continue;
    auto hit = graphic->Raycast(point, camera);
    if (!hit) continue;
    RaycastResult result;
    result.gameObject = &graphic->gameObject();
    result.module = this;
    result.depth = static_cast<int>(depth);
    result.screenPosition = point;
    result.worldPosition = *hit;
    result.worldNormal = -graphic->transform().forward();
    result.distance = camera ? glm::distance(camera->transform().position(), *hit) : 0;
    if (camera && result.distance > camera->farClipPlane()) continue;
    Prioritise(result, *own, camera);
    found.push_back(result);
  }
  // Later drawn means on top, so depths 2, 5 and 7 come out as 7, 5, 2.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.depth > b.depth; });
  for (RaycastResult& result : found) {
    // Numbering goes on from what the list already holds: after three earlier results, the first
    // one here gets 3.
    result.index = static_cast<int>(results.size());
    results.push_back(result);
  }
}

void GraphicRaycaster::Prioritise(RaycastResult& hit, const Canvas& canvas, const Camera* camera) const {
  Canvas& root = const_cast<Canvas&>(canvas).rootCanvas();
  hit.sortingRoot = &root;
  // A hit through a camera is ranked by the camera's depth; the two order fields below are filled
  // for overlay canvases only.
  if (camera) {
    hit.cameraDepth = camera->depth();
    return;
  }
  auto roots = UISystem::Of(world()).RootCanvases();
  hit.sortOrderPriority = root.sortingOrder;
  // A root that is not in the list gets the list's length, one past the last real position.
  hit.renderOrderPriority = static_cast<int>(std::find(roots.begin(), roots.end(), &root) - roots.begin());
}

}  // namespace engine::ui

REFLECT_CLASS(engine::ui::GraphicRaycaster, engine::Component).field("ignoreReversedGraphics", &engine::ui::GraphicRaycaster::ignoreReversedGraphics);
