#pragma once
// The child of the given name under which a list's instances live, made
// (keeping its local placement) when missing.
#include <string>

#include "engine/scene/World.h"

namespace tavrel::elements {

inline engine::Transform& ContainerChild(engine::Component& list, const std::string& name) {
  if (engine::Transform* found = list.transform().Find(name)) return *found;
  engine::GameObject& made = list.world().CreateGameObject(name);
  made.transform().SetParent(&list.transform(), false);
  return made.transform();
}

}  // namespace tavrel::elements
