#pragma once
// The list of a panorama's hotspots, beside its Pano and renderer. Every
// instance lives under the child "HotSpots".
#include <memory>

#include "engine/reflect/Access.h"
#include "src/interactive/HotSpot.h"
#include "src/interactive/HotSpotGlobalActions.h"
#include "src/interactive/InteractiveElementList.h"

namespace tavrel::hotspots {

class HotSpotManager : public elements::InteractiveElementList<HotSpot> {
 public:
  // prefab none: the default template applies. While the app runs and a
  // template is found, the hotspot returned already has its instance.
  HotSpot& Create(float pan, float tilt, engine::GameObject* prefab = nullptr);

  engine::Transform* container() const { return _container.get(); }

  // The global actions on this manager's own object, once they registered.
  engine::Ref<HotSpotGlobalActions> globalActions;

 protected:
  void OnEnableLate() override;
  void Start() override;
  void Attach(HotSpot& item) override;
  void DestroyInstance(HotSpot& item) override;

 private:
  REFLECTED(HotSpotManager);

  engine::Ref<engine::Transform> _container;
};

}  // namespace tavrel::hotspots
