/*
 * Registers Component for reflection and turns its enabled flag into lifecycle calls, which the
 * World carries out through GoLive and GoDormant.
 */
#include "engine/scene/Component.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"

REFLECT_CLASS(engine::Component)
    .property("enabled", &engine::Component::enabled, &engine::Component::SetEnabled)
    .method("SetEnabled", &engine::Component::SetEnabled);

namespace engine {

Transform& Component::transform() const { return _gameObject->transform(); }
World& Component::world() const { return _gameObject->world(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // On an inactive object only the flag is stored; World::Activate reads it later, when the object
  // becomes active.
  if (!_gameObject || !_gameObject->activeInHierarchy()) return;
  if (enabled) {
    world().GoLive(*this);
  } else {
    world().GoDormant(*this);
  }
}

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->activeInHierarchy(); }

}  // namespace engine
