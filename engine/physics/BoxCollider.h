#pragma once
// A solid box in its object's space: centre and size (1 x 1 x 1 by default).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const Vector3& center() const { return _center; }
  void SetCenter(const Vector3& center) { _center = center; }
  const Vector3& size() const { return _size; }
  void SetSize(const Vector3& size) { _size = size; }

 protected:
  std::optional<LocalHit> RaycastLocal(const Vector3& origin, const Vector3& direction, float maxDistance) const override;

 private:
  Vector3 _center{0, 0, 0};
  Vector3 _size{1, 1, 1};
};

}  // namespace engine
