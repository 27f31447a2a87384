/*
 * Keeps the list of enabled event systems in the World's state and lets the first of them drive
 * pointer input each frame. Update picks the active input module, brings the layout up to date
 * when there is pointer input, and then runs the module. RaycastAll collects hits from the graphic
 * and physics ray casters into one list and sorts it with Before, topmost first.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {

// Kept in the order of enabling, which decides which system is current.
struct EventSystems {
  std::vector<Ref<EventSystem>> enabled;
};

// Whether a lies above b under the pointer.
bool Before(const RaycastResult& a, const RaycastResult& b) {
  // Camera depth and canvas order are compared only between hits of different ray casters. If
  // either hit has no camera depth, that test is skipped and the sort order decides.
  if (a.module != b.module) {
    if (a.cameraDepth && b.cameraDepth && *a.cameraDepth != *b.cameraDepth) return *a.cameraDepth > *b.cameraDepth;
    if (a.sortOrderPriority != b.sortOrderPriority) return a.sortOrderPriority > b.sortOrderPriority;
    if (a.renderOrderPriority != b.renderOrderPriority) return a.renderOrderPriority > b.renderOrderPriority;
  }
  // Graphic depths are comparable only under the same sorting root; other hits go on to distance.
  if (a.depth != b.depth && a.sortingRoot && a.sortingRoot == b.sortingRoot) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  // The last tie-break is the order in which the ray caster reported its hits.
  return a.index < b.index;
}

// The colliders a camera's physics ray caster sees under the point.
void RaycastPhysics(const PhysicsRaycaster& raycaster, const Vector2& point, std::vector<RaycastResult>& results) {
  const Camera* camera = raycaster.eventCamera();
  int index = 0;
  for (const RaycastHit& hit : raycaster.RaycastAll(point)) {
    if (!hit.collider) continue;
    RaycastResult result;
    result.gameObject = &hit.collider->gameObject();
    result.module = &raycaster;
    result.distance = hit.distance;
    result.index = index++;
    result.worldPosition = hit.point;
    result.worldNormal = hit.normal;
    result.screenPosition = point;
    // Left unset without a camera, so that Before does not compare depths for this hit.
    if (camera) result.cameraDepth = camera->depth();
    results.push_back(result);
  }
}

}  // namespace

EventSystem* EventSystem::current(World& world) {
  auto& systems = world.State<EventSystems>().enabled;
  // References to destroyed systems are dropped first, so that the front entry is a live one.
  std::erase_if(systems, [](const Ref<EventSystem>& system) { return !system; });
  return systems.empty() ? nullptr : systems.front().get();
}

EventSystem& EventSystem::EnsureExists(World& world) {
  if (EventSystem* found = current(world)) return *found;
  GameObject& object = world.CreateGameObject("EventSystem");
  EventSystem& made = object.AddComponent<EventSystem>();
  object.AddComponent<StandaloneInputModule>();
  return made;
}

void EventSystem::OnEnable() { world().State<EventSystems>().enabled.emplace_back(this); }

void EventSystem::OnDisable() {
  std::erase_if(world().State<EventSystems>().enabled,
                [this](const Ref<EventSystem>& system) { return !system || system.get() == this; });
}

void EventSystem::Update() {
  // With several systems enabled, only the current one may process input; otherwise each would
  // handle the same pointers.
  if (current(world()) != this) return;
  BaseInputModule* module = currentInputModule();
  if (!module) return;
  // The layout must come before Process, so that pointers are tested against this frame's
  // rectangles. Frames without pointer input skip this work.
  if (module->HasPointerInput()) UISystem::Of(world()).UpdateLayout();
  module->Process();
}

BaseInputModule* EventSystem::currentInputModule() const {
  // The first active module in component order wins; the others on the object stay idle.
  for (BaseInputModule* module : gameObject().GetComponents<BaseInputModule>())
    if (module->isActiveAndEnabled()) return module;
  return nullptr;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  // The caller's vector is emptied first, so one vector can be reused between calls.
  results.clear();
  for (const GraphicRaycaster* raycaster : world().FindObjectsOfType<GraphicRaycaster>())
    if (raycaster->enabled()) raycaster->Raycast(eventData, results);
  for (const PhysicsRaycaster* raycaster : world().FindObjectsOfType<PhysicsRaycaster>())
    if (raycaster->enabled()) RaycastPhysics(*raycaster, eventData.position, results);
  // A stable sort keeps hits that Before cannot separate in collection order, graphics ahead of
  // colliders.
  std::stable_sort(results.begin(), results.end(), Before);
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const {
  // Only the position is filled in; the rest of the event data keeps its defaults.
  PointerEventData eventData;
  eventData.position = screenPoint;
  std::vector<RaycastResult> results;
  RaycastAll(eventData, results);
  return results;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  BaseInputModule* module = currentInputModule();
  return module && module->IsPointerOverGameObject(pointerId);
}

// Looks only on the module's own object, so a module has to sit beside its EventSystem.
EventSystem* BaseInputModule::eventSystem() const { return GetComponent<EventSystem>(); }

}  // namespace engine::ui

REFLECT_CLASS(engine::ui::EventSystem, engine::Component).field("pixelDragThreshold", &engine::ui::EventSystem::pixelDragThreshold);
