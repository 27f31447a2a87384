#pragma once
// A view into the scene from its object's placement, looking along its
// forward axis (+z) with +y up. Screen points are in pixels from the
// bottom-left of the screen; a screen point's z is the distance in front of
// the camera along its forward axis.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  // The first enabled camera (in enable order) on an object tagged
  // "MainCamera"; none when no camera carries that tag.
  static Camera* main(World& world);
  static Camera* main();
  // What a visitor looks through: the main camera, else the camera drawn on
  // top (the greatest depth; of equal ones the later enabled); none without
  // cameras.
  static Camera* viewing(World& world);
  // Every enabled camera, in enable order.
  static const std::vector<Camera*>& allCameras(World& world);

  // Vertical field of view in degrees, for a perspective camera.
  float fieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
  bool orthographic() const { return _orthographic; }
  void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
  // Half the view's height in world units, for an orthographic camera.
  float orthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size) { _orthographicSize = size; }
  float nearClipPlane() const { return _near; }
  void SetNearClipPlane(float distance) { _near = distance; }
  float farClipPlane() const { return _far; }
  void SetFarClipPlane(float distance) { _far = distance; }

  // Cameras draw from the lowest depth to the highest; later ones on top.
  float depth() const { return _depth; }
  void SetDepth(float depth) { _depth = depth; }
  // Bit i set: objects on layer i are drawn (and hit by its ray casters).
  int cullingMask() const { return _cullingMask; }
  void SetCullingMask(int mask) { _cullingMask = mask; }
  CameraClearFlags clearFlags() const { return _clearFlags; }
  void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
  const Color& backgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
  // The part of the screen drawn into, from (0, 0) to (1, 1).
  const Rect& rect() const { return _rect; }
  void SetRect(const Rect& rect) { _rect = rect; }

  // rect() in pixels of the World's screen.
  Rect pixelRect() const;
  float aspect() const;

  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix() const;

  // The ray from the near plane through a screen point.
  Ray ScreenPointToRay(const Vector2& screenPoint) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // The world point at the screen point's x, y and distance z in front.
  Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // A screen point to normalised device coordinates (-1 to 1 across rect()).
  Vector2 ToDevice(const Vector2& screenPoint) const;

  float _fieldOfView = 60;
  bool _orthographic = false;
  float _orthographicSize = 5;
  float _near = 0.3f;
  float _far = 1000;
  float _depth = 0;
  int _cullingMask = ~0;
  CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
  Color _backgroundColor = Color::black();
  Rect _rect{0, 0, 1, 1};
};

}  // namespace engine
