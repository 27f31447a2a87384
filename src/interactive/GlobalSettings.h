#pragma once
// Scene-wide defaults: element templates and the before and after
// transitions of the transition actions. The active one is the instance.
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/reflect/Access.h"
#include "src/viewer/Plugin.h"

namespace tavrel::hotspots {
class HotSpot;
}
namespace tavrel::directions {
class Direction;
}

namespace tavrel::transitions {
class Transition;
}

namespace tavrel::plugins {

class GlobalSettings : public Plugin {
 public:
  static GlobalSettings* instance(engine::World& world = engine::World::Current());

  // None without a settings instance, and for other element types.
  template <class T>
  static engine::GameObject* GetDefaultPrefab(engine::World& world = engine::World::Current()) {
    GlobalSettings* settings = instance(world);
    if (!settings) return nullptr;
    if constexpr (std::is_same_v<T, hotspots::HotSpot>) return settings->defaultHotSpotPrefab.get();
    if constexpr (std::is_same_v<T, directions::Direction>) return settings->defaultDirectionPrefab.get();
    return nullptr;
  }

  // Copies of the default before and after transitions; none without a
  // settings instance or a template.
  static transitions::Transition* GetBeforeTransition(engine::World& world = engine::World::Current());
  static transitions::Transition* GetAfterTransition(engine::World& world = engine::World::Current());

  engine::Ref<engine::GameObject> defaultHotSpotPrefab;
  engine::Ref<engine::GameObject> defaultDirectionPrefab;
  engine::Ref<engine::GameObject> beforeTransitionPrefab;
  engine::Ref<engine::GameObject> afterTransitionPrefab;

 protected:
  void OnEnableLate() override;
  void OnDisable() override;
};

}  // namespace tavrel::plugins
