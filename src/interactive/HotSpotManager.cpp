/*
 * Creates hotspots, hands them to the list and gives them scene instances under one container.
 * OnEnableLate must have set the container before Attach can build an instance.
 */
#include "src/interactive/HotSpotManager.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "src/interactive/ContainerChild.h"
#include "src/interactive/ListedElementSerializer.h"

namespace tavrel::hotspots {

HotSpot& HotSpotManager::Create(float pan, float tilt, engine::GameObject* prefab) {
  auto hotspot = std::make_shared<HotSpot>(pan, tilt, prefab, this);
  Add(hotspot);
  return *hotspot;
}

void HotSpotManager::OnEnableLate() { _container = &elements::ContainerChild(*this, "HotSpots"); }

void HotSpotManager::Start() {
  Plugin::Start();
  engine::ui::EventSystem::EnsureExists(world());
  CreateMissingInstances();
}

// The manager is recorded even when there is no container yet, so the hotspot can already find its
// default template and renderer.
void HotSpotManager::Attach(HotSpot& item) {
  item._manager = this;
  if (_container) item.CreateInstance(*this, *_container);
}

void HotSpotManager::DestroyInstance(HotSpot& item) { item.DestroyInstance(); }

}  // namespace tavrel::hotspots

using tavrel::hotspots::HotSpotManager;
REFLECT_CLASS(HotSpotManager, tavrel::Plugin)
    .field("_items", &HotSpotManager::_items)
    .field("_defaultPrefab", &HotSpotManager::_defaultPrefab);
