#pragma once
// Placement of a scene object relative to its parent: position, rotation and
// scale, with the world placement derived through the parent chain.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform : public Component {
 public:
  const Vector3& localPosition() const { return _localPosition; }
  void SetLocalPosition(const Vector3& position);
  const Quaternion& localRotation() const { return _localRotation; }
  void SetLocalRotation(const Quaternion& rotation);
  const Vector3& localScale() const { return _localScale; }
  void SetLocalScale(const Vector3& scale);
  Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  void SetPosition(const Vector3& position);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& rotation);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const;

  // Turns so that forward points at the world point.
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));

  Transform* parent() const;
  // Moves under a new parent (none: to the scene root). With worldPositionStays
  // the world placement is kept, otherwise the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform& GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  // Finds a descendant by a slash-separated path of names ("Canvas/Panel").
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  // Set by every change of placement; whoever reads it clears it.
  bool hasChanged = false;

 protected:
  // Lets derived transforms (UI rectangles) react to a moved parent.
  virtual void OnPlacementChanged() {}
  // Runs once the object hangs under its new parent, before a kept world
  // placement is applied; a UI rectangle re-anchors itself there.
  virtual void OnParentChanged() {}

 private:
  friend class GameObject;
  void CopyPlacementFrom(const Transform& other);

  Vector3 _localPosition{0, 0, 0};
  Quaternion _localRotation;
  Vector3 _localScale{1, 1, 1};
};

}  // namespace engine
