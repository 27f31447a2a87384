#pragma once
// Tests rays against the triangles of its own mesh (give it a copy when the
// drawn mesh may change), in its object's space.
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  Mesh* sharedMesh() const { return _mesh.get(); }
  void SetSharedMesh(Ref<Mesh> mesh) { _mesh = mesh; }

 protected:
  std::optional<LocalHit> RaycastLocal(const Vector3& origin, const Vector3& direction, float maxDistance) const override;

 private:
  Ref<Mesh> _mesh;
};

}  // namespace engine
