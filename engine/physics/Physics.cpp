/*
 * Answers ray casts by testing the ray against the World's colliders one after another. A shared
 * loop filters them by layer and passes each hit to a visitor; the single cast keeps the nearest,
 * the other collects and sorts.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

template <class Visit>
void ForEachHit(World& world, const Ray& ray, float maxDistance, int layerMask, Visit visit) {
  const unsigned mask = static_cast<unsigned>(layerMask);
  // This is the live list, so a visitor must not enable or disable colliders.
  for (Collider* collider : PhysicsScene::Of(world).colliders) {
    const int layer = collider->gameObject().layer();
    // The range test comes first, since shifting by a negative count or by 32 is undefined.
    if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
    if (auto hit = collider->Raycast(ray, maxDistance)) visit(std::move(*hit));
  }
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(World& world, const Ray& ray, float maxDistance, int layerMask) {
  std::optional<RaycastHit> nearest;
  ForEachHit(world, ray, maxDistance, layerMask, [&](RaycastHit hit) {
    // Strictly nearer, so on a tie the collider earlier in the list wins.
    if (!nearest || hit.distance < nearest->distance) nearest = std::move(hit);
  });
  return nearest;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  return Raycast(World::Current(), ray, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(World& world, const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  ForEachHit(world, ray, maxDistance, layerMask, [&](RaycastHit hit) { hits.push_back(std::move(hit)); });
  // Stable, so ties keep list order and the first hit matches Raycast.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  return RaycastAll(World::Current(), ray, maxDistance, layerMask);
}

}  // namespace engine
