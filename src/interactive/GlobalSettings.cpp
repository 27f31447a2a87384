/*
 * Keeps the enabled settings component in a slot of its world and creates transitions from the
 * templates it names. A component enabled later takes the slot over, and disabling empties it. The
 * getters give null while the slot is empty.
 */
#include "src/interactive/GlobalSettings.h"

#include "engine/reflect/Reflect.h"
#include "src/interactive/transitions/Transition.h"

namespace tavrel::plugins {

namespace {
// Held in the world's state and not in a static, so each world has its own settings.
struct CurrentSettings {
  engine::Ref<GlobalSettings> instance;
};
}  // namespace

GlobalSettings* GlobalSettings::instance(engine::World& world) { return world.State<CurrentSettings>().instance.get(); }

// The settings are looked up at each call, so a changed template affects the next transition asked
// for, not the copies already made.
transitions::Transition* GlobalSettings::GetBeforeTransition(engine::World& world) {
  GlobalSettings* settings = instance(world);
  return settings ? transitions::Transition::Instantiate(settings->beforeTransitionPrefab.get()) : nullptr;
}

transitions::Transition* GlobalSettings::GetAfterTransition(engine::World& world) {
  GlobalSettings* settings = instance(world);
  return settings ? transitions::Transition::Instantiate(settings->afterTransitionPrefab.get()) : nullptr;
}

void GlobalSettings::OnEnableLate() { world().State<CurrentSettings>().instance = this; }

void GlobalSettings::OnDisable() { world().State<CurrentSettings>().instance = nullptr; }

}  // namespace tavrel::plugins

using tavrel::plugins::GlobalSettings;
REFLECT_CLASS(GlobalSettings, tavrel::Plugin)
    .field("defaultHotSpotPrefab", &GlobalSettings::defaultHotSpotPrefab)
    .field("defaultDirectionPrefab", &GlobalSettings::defaultDirectionPrefab)
    .field("beforeTransitionPrefab", &GlobalSettings::beforeTransitionPrefab)
    .field("afterTransitionPrefab", &GlobalSettings::afterTransitionPrefab);
