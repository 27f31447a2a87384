/*
 * Carries a world ray into the shape's local space, lets the derived class intersect it there and
 * carries the hit back. Enabled colliders sit in the World's list, which ray casts walk.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Transform.h"

namespace engine {

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) const {
  const Matrix4 toWorld = transform().localToWorldMatrix();
  const float determinant = glm::determinant(glm::mat3(toWorld));
  if (std::abs(determinant) < 1e-12f) return std::nullopt;  // squashed flat: nothing to hit
  const Matrix4 toLocal = glm::inverse(toWorld);
  const Vector3 origin = Vector3(toLocal * Vector4(ray.origin, 1.0f));
  // Left unnormalised: on an object scaled by 2, a unit direction becomes 0.5 long, so a face 1
  // local unit away gives t = 2, the world distance.
  const Vector3 direction = Vector3(toLocal * Vector4(ray.direction, 0.0f));
  auto local = RaycastLocal(origin, direction, maxDistance);
  if (!local) return std::nullopt;
  // Normals go to world space by the inverse transpose.
  const Vector3 normal = glm::normalize(glm::transpose(glm::mat3(toLocal)) * local->normal);
  return RaycastHit{ray.GetPoint(local->t), normal, local->t, Ref<Collider>(const_cast<Collider*>(this))};
}

void Collider::OnEnable() { PhysicsScene::Of(world()).colliders.push_back(this); }

void Collider::OnDisable() {
  auto& colliders = PhysicsScene::Of(world()).colliders;
  std::erase(colliders, this);
}

}  // namespace engine
