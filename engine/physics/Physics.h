#pragma once
// Ray casts against every enabled collider of a World. The forms without a
// World use World::Current().
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class World;

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  // Every layer but "Ignore Raycast".
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest hit over all colliders on the layers of layerMask.
  static std::optional<RaycastHit> Raycast(World& world, const Ray& ray, float maxDistance = kInfinity,
                                           int layerMask = kDefaultRaycastLayers);
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                           int layerMask = kDefaultRaycastLayers);
  // Every collider hit (its nearest point), nearest first.
  static std::vector<RaycastHit> RaycastAll(World& world, const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers);
};

}  // namespace engine
