#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {

struct EventSystems {
  std::vector<Ref<EventSystem>> enabled;
};

// Whether a lies above b under the pointer.
bool Before(const RaycastResult& a, const RaycastResult& b) {
  if (a.module != b.module) {
    auto depthA = a.module->cameraDepth(), depthB = b.module->cameraDepth();
    if (depthA && depthB && *depthA != *depthB) return *depthA > *depthB;
    if (a.module->sortOrderPriority() != b.module->sortOrderPriority())
      return a.module->sortOrderPriority() > b.module->sortOrderPriority();
    if (a.module->renderOrderPriority() != b.module->renderOrderPriority())
      return a.module->renderOrderPriority() > b.module->renderOrderPriority();
  }
  if (a.depth != b.depth && a.module->sortingRoot() == b.module->sortingRoot()) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

}  // namespace

EventSystem* EventSystem::current(World& world) {
  auto& systems = world.State<EventSystems>().enabled;
  std::erase_if(systems, [](const Ref<EventSystem>& system) { return !system; });
  return systems.empty() ? nullptr : systems.front().get();
}

void EventSystem::OnEnable() { world().State<EventSystems>().enabled.emplace_back(this); }

void EventSystem::OnDisable() {
  std::erase_if(world().State<EventSystems>().enabled,
                [this](const Ref<EventSystem>& system) { return !system || system.get() == this; });
}

void EventSystem::Update() {
  if (current(world()) != this) return;
  BaseInputModule* module = currentInputModule();
  if (!module) return;
  UISystem::Of(world()).UpdateLayout();
  module->Process();
}

BaseInputModule* EventSystem::currentInputModule() const {
  for (BaseInputModule* module : gameObject().GetComponents<BaseInputModule>())
    if (module->isActiveAndEnabled()) return module;
  return nullptr;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  results.clear();
  for (BaseRaycaster* raycaster : world().FindObjectsOfType<BaseRaycaster>())
    if (raycaster->isActiveAndEnabled()) raycaster->Raycast(eventData, results);
  std::stable_sort(results.begin(), results.end(), Before);
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const {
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

EventSystem* BaseInputModule::eventSystem() const { return GetComponent<EventSystem>(); }

}  // namespace engine::ui
