/*
 * Wraps a picture around the inside of a vertical cylinder and converts between angles, texture
 * coordinates and world points on it. The setters change a field and then ask for a mesh update,
 * and CreateMesh reads radius, height, sides and UV rectangle together. Pan is a turn about the
 * vertical axis offset by 90 degrees, while tilt is a linear rise along the height; the
 * conversions and UpdateRotation share this convention and have to change together.
 */
#include "src/viewer/CylindricalPanoRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/reflect/Reflect.h"
#include "src/viewer/Pano.h"

namespace tavrel::renderers {

using engine::Mathf::Deg2Rad;
using engine::Mathf::Rad2Deg;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Writes rotation and position only when they differ, so a repeated call with the same angles
// leaves the transform untouched.
void SetLocalPose(engine::Transform& target, const Quaternion& rotation, const Vector3& position) {
  if (!(rotation == target.localRotation())) target.SetLocalRotation(rotation);
  if (position != target.localPosition()) target.SetLocalPosition(position);
}

}  // namespace

CylindricalPanoRenderer& CylindricalPanoRenderer::Create(engine::Texture* texture, float radius, float height,
                                                         int sides, engine::World& world) {
  // Both checks run before the object is made, so a rejected call leaves nothing behind in the
  // world.
  if (radius < minRadius) throw std::invalid_argument("The radius must be greater than or equal to 0.0001.");
  if (sides < minSides || sides > maxSides) throw std::invalid_argument("The sides must be in range from 3 to 1024.");
  CylindricalPanoRenderer& renderer = CreatePanoInstance(world);
  renderer._texture = texture;
  renderer._radius = radius;
  renderer._height = height;
  renderer._sides = sides;
  return renderer;
}

void CylindricalPanoRenderer::SetHeight(float height) {
  if (height == _height) return;
  _height = height;
  UpdateMesh();
}

void CylindricalPanoRenderer::SetRadius(float radius) {
  // Clamping comes before the comparison, so a second too-small value equals the stored minimum
  // and causes no rebuild.
  radius = std::max(radius, minRadius);
  if (radius == _radius) return;
  _radius = radius;
  UpdateMesh();
}

void CylindricalPanoRenderer::SetSides(int sides) {
  if (sides == _sides) return;
  _sides = std::clamp(sides, minSides, maxSides);
  UpdateMesh();
}

void CylindricalPanoRenderer::SetUV(const RectUV& uv) {
  _uv = uv;
  UpdateMesh();
}

bool CylindricalPanoRenderer::ValidateFields() {
  // Reflection registers the raw fields as well, so their values need not have passed through the
  // setters' limits.
  return _sides >= minSides && _sides <= maxSides && _radius >= minRadius;
}

bool CylindricalPanoRenderer::CreateMesh() {
  if (!SingleTexturePanoRenderer::CreateMesh()) return false;
  const int s = _sides;
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  // Runs to k = s inclusive: the last column lies on the first but needs the other end of the
  // texture. With 16 sides that makes 17 columns and 34 vertices.
  for (int k = 0; k <= s; ++k) {
    const float a = 360.0f * k / s * Deg2Rad;
    const float x = _radius * std::cos(a), z = _radius * std::sin(a);
    // Seen from inside, a growing angle runs from right to left, so u falls from right to left too
    // and the picture is not mirrored. With right 1, width 1 and 4 sides, u is 1, 0.75, 0.5, 0.25,
    // 0.
    const float u = _uv.right - _uv.width() * k / s;
    vertices.insert(vertices.end(), {{x, _height / 2, z}, {x, -_height / 2, z}});
    uv.insert(uv.end(), {{u, _uv.top}, {u, _uv.bottom}});
    const Vector3 inward = glm::normalize(Vector3(-x, 0, -z));  // towards the axis
    normals.insert(normals.end(), {inward, inward});
  }
  std::vector<int> triangles;
  for (int k = 0; k < s; ++k) {
    // Column k holds its top vertex at 2k and its bottom vertex at 2k + 1. For k = 0 the triangles
    // are 0, 1, 2 and 1, 3, 2, both clockwise seen from the axis, which makes the inside the
    // visible face.
    const int b = 2 * k;
    triangles.insert(triangles.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
  }
  engine::Mesh& drawn = *mesh();
  drawn.SetVertices(std::move(vertices));
  drawn.SetTriangles(std::move(triangles), 0);
  drawn.SetUV(std::move(uv));
  drawn.SetNormals(std::move(normals));
  drawn.RecalculateBounds();
  engine::World& scene = world();
  if (engine::Mesh* previous = meshCollider()->sharedMesh()) scene.DestroyImmediate(*previous);
  // The collider receives a separate copy, taken only after the drawn mesh is complete.
  meshCollider()->SetSharedMesh(scene.Own(std::make_unique<engine::Mesh>(drawn)));
  return true;
}

// The exact inverse of GetPanTiltByUV: pan 90 and tilt 0 give (0.25, 0.5). Pan is not wrapped, so
// 450 gives a u of 1.25.
Vector2 CylindricalPanoRenderer::GetUV(float pan, float tilt) const { return {pan / 360, (tilt + 90) / 180}; }

bool CylindricalPanoRenderer::GetPanTiltByUV(const Vector2& uv, float& pan, float& tilt) const {
  pan = uv.x * 360;
  tilt = uv.y * 180 - 90;
  return true;
}

void CylindricalPanoRenderer::GetPanTiltByWorldPosition(const Vector3& worldPosition, float& pan, float& tilt) const {
  const Vector3 v = Quaternion::Inverse(transform().rotation()) * worldPosition - transform().position();
  // Since atan2 stays within -180 to 180, pan comes out between 0 and 360: +x gives 180, +z gives
  // 90 and -z gives 270.
  pan = 180 - std::atan2(v.z, v.x) * Rad2Deg;
  tilt = v.y / _height * 180;
}

Vector3 CylindricalPanoRenderer::GetWorldPosition(float pan, float tilt) const {
  // The radius vector starts along +z and is turned by pan - 90, so pan 90 leaves it there. The
  // rise is added after the rotation: tilt 45 at height 10 adds 2.5 to y.
  return transform().rotation() * (Quaternion::Euler(0, pan - 90, 0) * Vector3(0, 0, _radius)) +
         Vector3(0, tilt / 180 * _height, 0) + transform().position();
}

void CylindricalPanoRenderer::UpdateRotation(engine::Camera& camera, float pan, float tilt) {
  const Pano* viewpoint = pano();
  if (!viewpoint) return;
  // The same rise serves all three modes: the camera or the chosen object moves up by it, or the
  // panorama moves down by it.
  const float rise = tilt / 180 * _height;
  switch (viewpoint->rotationMode()) {
    case Pano::RotationMode::rotateCamera:
      return SetLocalPose(camera.transform(), Quaternion::Euler(0, pan - 90, 0), {0, rise, 0});
    case Pano::RotationMode::rotateGameObject:
      if (engine::GameObject* target = viewpoint->rotateGameObject())
        SetLocalPose(target->transform(), Quaternion::Euler(0, pan - 90, 0), {0, rise, 0});
      return;
    case Pano::RotationMode::rotatePanorama: {
      // 90 - pan undoes the turn used in the other modes, so relative to the panorama the camera
      // ends up turned by pan - 90, as if it had moved itself. At tilt 90 and height 10 the
      // panorama sits 5 below the camera.
      const Quaternion q = camera.transform().rotation() * Quaternion::Euler(0, 90 - pan, 0);
      if (!(q == transform().localRotation())) transform().SetLocalRotation(q);
      const Vector3 camera3 = camera.transform().position();
      const Vector3 position(camera3.x, camera3.y - rise, camera3.z);
      if (position != transform().position()) transform().SetPosition(position);
      return;
    }
  }
}

}  // namespace tavrel::renderers

using tavrel::renderers::CylindricalPanoRenderer;
using CylindricalBase = tavrel::renderers::SingleTexturePanoRenderer<CylindricalPanoRenderer>;
REFLECT_CLASS_NAMED(CylindricalBase, "SingleTexturePanoRenderer<CylindricalPanoRenderer>",
                    tavrel::renderers::PanoRenderer)
    .field("_texture", &CylindricalBase::_texture);
// The underscored names reach the members directly, while the three properties go through the
// setters with their limits and mesh update.
REFLECT_CLASS(CylindricalPanoRenderer, CylindricalBase)
    .field("_height", &CylindricalPanoRenderer::_height)
    .field("_radius", &CylindricalPanoRenderer::_radius)
    .field("_sides", &CylindricalPanoRenderer::_sides)
    .field("_uv", &CylindricalPanoRenderer::_uv)
    .property("height", &CylindricalPanoRenderer::height, &CylindricalPanoRenderer::SetHeight)
    .property("radius", &CylindricalPanoRenderer::radius, &CylindricalPanoRenderer::SetRadius)
    .property("sides", &CylindricalPanoRenderer::sides, &CylindricalPanoRenderer::SetSides);
