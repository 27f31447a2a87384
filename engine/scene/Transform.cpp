/*
 * Stores a placement relative to the parent and derives the world placement by walking up the
 * parent chain on each request, with nothing cached. World setters convert their argument into the
 * parent's space and hand it to the local setters, which raise hasChanged and call
 * OnPlacementChanged. Changes of parent or sibling order are passed to the World, because the
 * object lists that own the tree are edited there.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"

using engine::Transform;
REFLECT_CLASS(Transform, engine::Component)
    .property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
    .property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
    .property("localScale", &Transform::localScale, &Transform::SetLocalScale)
    .method("SetAsLastSibling", &Transform::SetAsLastSibling);

namespace engine {

void Transform::SetLocalPosition(const Vector3& position) {
  _localPosition = position;
  hasChanged = true;
  OnPlacementChanged();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
  _localRotation = rotation;
  hasChanged = true;
  OnPlacementChanged();
}

void Transform::SetLocalScale(const Vector3& scale) {
  _localScale = scale;
  hasChanged = true;
  OnPlacementChanged();
}

Matrix4 Transform::localToWorldMatrix() const {
  // A point is scaled first, then rotated, then moved. With scale 2, no rotation and position (5,
  // 0, 0), the local point (1, 0, 0) lands at (7, 0, 0) in the parent's space.
  Matrix4 local = glm::translate(Matrix4(1), _localPosition) * glm::mat4_cast(_localRotation.glm()) *
                  glm::scale(Matrix4(1), _localScale);
  Transform* up = parent();
  return up ? up->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
  Transform* up = parent();
  // The local position is a point in the parent's space, so the parent's matrix alone carries it
  // to the world; this transform's own rotation and scale play no part.
  return up ? up->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& position) {
  Transform* up = parent();
  // With an unrotated, unscaled parent at (2, 0, 0), the world position (5, 0, 0) is stored as (3,
  // 0, 0).
  SetLocalPosition(up ? up->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
  Transform* up = parent();
  return up ? up->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
  Transform* up = parent();
  // World rotation is the parent's times the local one, so the parent's inverse is applied from
  // the left.
  SetLocalRotation(up ? Quaternion::Inverse(up->rotation()) * rotation : rotation);
}

// Multiplies the scales axis by axis and ignores rotation. Where a rotated child hangs under a
// non-uniformly scaled parent, the result only approximates the matrix, which then contains shear.
Vector3 Transform::lossyScale() const {
  Transform* up = parent();
  return up ? up->lossyScale() * _localScale : _localScale;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  // The fourth coordinate of 1 makes the matrix's translation count.
  return Vector3(localToWorldMatrix() * Vector4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * Vector4(world, 1));
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  // Undoes rotation only, so the length of the direction is kept whatever the scale.
  return Quaternion::Inverse(rotation()) * world;
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 direction = worldPoint - position();
  // A target at the transform's own position gives no direction to face, so the rotation stays as
  // it is.
  if (glm::length(direction) < 1e-6f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform* Transform::parent() const {
  GameObject* up = gameObject().parent();
  return up ? &up->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent()) return;
  // Walks up from the new parent; meeting this transform there would close a loop, and every walk
  // along parent() would then never end.
  for (Transform* t = newParent; t; t = t->parent())
    if (t == this) throw std::invalid_argument("A transform can not become a child of itself or of its descendants");
  // World values have to be read before Reparent, because they are derived from the old parent
  // chain.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  world().Reparent(gameObject(), newParent ? &newParent->gameObject() : nullptr);
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3(1);
    // Axis by axis: a world scale of 6 under a parent scale of 2 becomes a local scale of 3.
    SetLocalScale(worldScale / parentScale);
  }
  // When the local placement is kept, none of the setters above has run, so this call is what
  // tells derived transforms about the new parent.
  OnPlacementChanged();
}

int Transform::childCount() const { return static_cast<int>(gameObject().children().size()); }

Transform& Transform::GetChild(int index) const {
  const auto& children = gameObject().children();
  if (index < 0 || index >= static_cast<int>(children.size())) throw std::out_of_range("Transform child out of bounds");
  return children[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = world().SiblingsOf(gameObject());
  auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == &gameObject(); });
  return static_cast<int>(at - siblings.begin());
}

void Transform::SetSiblingIndex(int index) { world().MoveSibling(gameObject(), index); }

// The index is counted with this object included: among four siblings it is 3.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(world().SiblingsOf(gameObject()).size()) - 1); }

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    // Follows the first living child of each name and does not come back to try a later one with
    // the same name. An empty path yields this transform itself.
    for (const auto& child : current->gameObject().children())
      if (!child->destroyed() && child->name() == name) {
        next = &child->transform();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

// Counts a transform as a child of itself, since the walk starts at this one.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

// Writes the fields directly, so neither hasChanged nor OnPlacementChanged is triggered;
// ReplaceTransform calls the latter once the new transform is installed.
void Transform::CopyPlacementFrom(const Transform& other) {
  _localPosition = other._localPosition;
  _localRotation = other._localRotation;
  _localScale = other._localScale;
}

}  // namespace engine
