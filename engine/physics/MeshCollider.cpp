#include "engine/physics/MeshCollider.h"

#include <cmath>

namespace engine {

std::optional<Collider::LocalHit> MeshCollider::RaycastLocal(const Vector3& origin, const Vector3& direction,
                                                             float maxDistance) const {
  const Mesh* mesh = _mesh.get();
  if (!mesh || mesh->vertices().empty()) return std::nullopt;
  // Cheap rejection by the mesh's bounds (the box test wants a unit direction).
  const float length = glm::length(direction);
  const Ray unit(origin, direction);
  auto entry = mesh->bounds().IntersectRay(unit);
  if (!entry || *entry / length > maxDistance) return std::nullopt;

  const auto& vertices = mesh->vertices();
  std::optional<LocalHit> nearest;
  for (int subMesh = 0; subMesh < mesh->subMeshCount(); ++subMesh) {
    const auto& triangles = mesh->GetTriangles(subMesh);
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
      const Vector3& a = vertices[triangles[i]];
      const Vector3 edge1 = vertices[triangles[i + 1]] - a, edge2 = vertices[triangles[i + 2]] - a;
      // The front of a triangle is the side from which its corners run
      // clockwise; there cross(edge1, edge2) points at the viewer.
      const Vector3 facing = glm::cross(edge1, edge2);
      if (glm::dot(facing, direction) >= 0) continue;
      // Moeller-Trumbore.
      const Vector3 p = glm::cross(direction, edge2);
      const float determinant = glm::dot(edge1, p);
      if (std::abs(determinant) < 1e-12f) continue;
      const Vector3 s = origin - a;
      const float u = glm::dot(s, p) / determinant;
      if (u < 0 || u > 1) continue;
      const Vector3 q = glm::cross(s, edge1);
      const float v = glm::dot(direction, q) / determinant;
      if (v < 0 || u + v > 1) continue;
      const float t = glm::dot(edge2, q) / determinant;
      if (t < 0 || t > maxDistance || (nearest && t >= nearest->t)) continue;
      nearest = LocalHit{t, facing};
    }
  }
  return nearest;
}

}  // namespace engine
