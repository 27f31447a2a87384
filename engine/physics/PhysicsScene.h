#pragma once
// The colliders of one World that ray casts test, kept current by the colliders.
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class Collider;

struct PhysicsScene {
  static PhysicsScene& Of(World& world) { return world.State<PhysicsScene>(); }
  std::vector<Collider*> colliders;
};

}  // namespace engine
