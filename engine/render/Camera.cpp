/*
 * Turns an object's placement and lens settings into matrices and conversions between screen
 * pixels and world points, and picks the enabled camera a world is seen through. Enabling or
 * disabling a camera edits a list held by the world's RenderScene, and the lookups walk that list.
 * The pixel conversions go through pixelRect, so they follow the screen's size and the camera's
 * share of it at the time of the call; nothing is cached. Between pixels and camera space, points
 * pass through device coordinates from -1 to 1.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderScene.h"
#include "engine/render/Screen.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Camera* Camera::main(World& world) {
  for (Camera* camera : RenderScene::Of(world).cameras)
    if (camera->gameObject().tag() == "MainCamera") return camera;
  return nullptr;
}

Camera* Camera::main() { return main(World::Current()); }

Camera* Camera::viewing(World& world) {
  if (Camera* found = main(world)) return found;
  Camera* top = nullptr;
  // On equal depths >= lets the later camera win: with depths 0, 2 and 2 the third is returned.
  for (Camera* camera : allCameras(world))
    if (!top || camera->depth() >= top->depth()) top = camera;
  return top;
}

// The live list, not a copy: enabling or disabling a camera while walking it changes the vector
// being walked.
const std::vector<Camera*>& Camera::allCameras(World& world) { return RenderScene::Of(world).cameras; }

// Appending gives the list its enable order, which main and viewing rely on to choose between
// equals.
void Camera::OnEnable() { RenderScene::Of(world()).cameras.push_back(this); }
void Camera::OnDisable() { RenderScene::Remove(RenderScene::Of(world()).cameras, this); }

Rect Camera::pixelRect() const {
  const Screen& screen = Screen::Of(world());
  const float width = static_cast<float>(screen.width()), height = static_cast<float>(screen.height());
  return {_rect.x * width, _rect.y * height, _rect.width * width, _rect.height * height};
}

float Camera::aspect() const {
  Rect pixels = pixelRect();
  // A view without height reports a square aspect instead of dividing by zero.
  return pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
  // The camera's placement without scale, inverted.
  const Transform& placement = transform();
  // Leaving the scale out keeps camera-space distances in world units, as the clip planes and the
  // z of screen points expect.
  Matrix4 cameraToWorld = glm::translate(Matrix4(1), placement.position()) * glm::mat4_cast(placement.rotation().glm());
  return glm::inverse(cameraToWorld);
}

Matrix4 Camera::projectionMatrix() const {
  // Left-handed: the view looks along +z, which GL's clip space keeps.
  if (_orthographic) {
    // The size fixes the height and the aspect follows: size 5 in a 1920x1080 view gives a half
    // width of about 8.9.
    const float halfWidth = _orthographicSize * aspect();
    return glm::orthoLH_NO(-halfWidth, halfWidth, -_orthographicSize, _orthographicSize, _near, _far);
  }
  return glm::perspectiveLH_NO(_fieldOfView * Mathf::Deg2Rad, aspect(), _near, _far);
}

Vector2 Camera::ToDevice(const Vector2& screenPoint) const {
  Rect pixels = pixelRect();
  // For a view 960 pixels wide starting at x = 960, a point at x = 1440 gives 480 / 960 * 2 - 1 =
  // 0, the centre.
  return {(screenPoint.x - pixels.x) / pixels.width * 2.0f - 1.0f, (screenPoint.y - pixels.y) / pixels.height * 2.0f - 1.0f};
}

Ray Camera::ScreenPointToRay(const Vector2& screenPoint) const {
  const Vector2 device = ToDevice(screenPoint);
  const Transform& placement = transform();
  const Quaternion rotation = placement.rotation();
  if (_orthographic) {
    // Orthographic rays are parallel, so the screen point moves the origin and not the direction.
    Vector3 local(device.x * _orthographicSize * aspect(), device.y * _orthographicSize, _near);
    return Ray(placement.position() + rotation * local, rotation * Vector3(0, 0, 1));
  }
  const float halfHeight = std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad);
  // The local z is 1, so multiplying by _near puts the origin exactly on the near plane, not at a
  // distance of _near along a slanted ray.
  Vector3 direction(device.x * halfHeight * aspect(), device.y * halfHeight, 1.0f);
  return Ray(placement.position() + rotation * (direction * _near), rotation * direction);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = projectionMatrix() * view;
  Rect pixels = pixelRect();
  const Vector2 device = Vector2(clip) / clip.w;
  // z is the distance along the forward axis, not a clip depth, so ScreenToWorldPoint can take the
  // result back. It is negative for a point behind the camera.
  return {pixels.x + (device.x + 1.0f) * 0.5f * pixels.width, pixels.y + (device.y + 1.0f) * 0.5f * pixels.height,
          view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
  const Vector2 device = ToDevice(Vector2(screenPoint));
  const float distance = screenPoint.z;
  Vector3 local;
  if (_orthographic) {
    local = {device.x * _orthographicSize * aspect(), device.y * _orthographicSize, distance};
  } else {
    const float halfHeight = std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad);
    // The visible half height grows with distance: at 60 degrees it is about 0.577 per unit, so
    // 5.77 at distance 10.
    local = {device.x * halfHeight * aspect() * distance, device.y * halfHeight * distance, distance};
  }
  const Transform& placement = transform();
  return placement.position() + placement.rotation() * local;
}

}  // namespace engine

// Registered so that scenes in tour files can hold their cameras.
REFLECT_ENUM(engine::CameraClearFlags, SolidColor, Depth, Nothing);
REFLECT_CLASS(engine::Camera, engine::Component)
    .property("fieldOfView", &engine::Camera::fieldOfView, &engine::Camera::SetFieldOfView)
    .property("orthographic", &engine::Camera::orthographic, &engine::Camera::SetOrthographic)
    .property("orthographicSize", &engine::Camera::orthographicSize, &engine::Camera::SetOrthographicSize)
    .property("nearClipPlane", &engine::Camera::nearClipPlane, &engine::Camera::SetNearClipPlane)
    .property("farClipPlane", &engine::Camera::farClipPlane, &engine::Camera::SetFarClipPlane)
    .property("depth", &engine::Camera::depth, &engine::Camera::SetDepth)
    .property("cullingMask", &engine::Camera::cullingMask, &engine::Camera::SetCullingMask)
    .property("clearFlags", &engine::Camera::clearFlags, &engine::Camera::SetClearFlags)
    .property("backgroundColor", &engine::Camera::backgroundColor, &engine::Camera::SetBackgroundColor);
