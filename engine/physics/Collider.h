#pragma once
// Base of the shapes that ray casts hit. Enabled colliders on active objects
// take part; a ray that starts inside a solid collider does not hit it, and a
// mesh is hit only on the front of its triangles (the side the renderer
// draws: clockwise as the ray sees them in the mesh's own space), so the
// inside of a panorama cube is hit from its centre.
#include <optional>

#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider : public Component {
 public:
  // The nearest hit within maxDistance, in world space.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

 protected:
  // The nearest hit of a ray given in the collider's own space, as the
  // distance t along the local ray (origin + t * direction) and the local
  // normal of the surface. The local direction is the world one brought into
  // local space, so t is also the world distance.
  struct LocalHit {
    float t;
    Vector3 normal;
  };
  virtual std::optional<LocalHit> RaycastLocal(const Vector3& origin, const Vector3& direction, float maxDistance) const = 0;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
