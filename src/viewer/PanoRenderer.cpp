/*
 * Builds the child object that shows the panorama, turns the view, and converts between screen
 * points, world points and angles. Start calls CreateMesh, which validates the fields, lets
 * InitMesh assemble the child and empties the mesh; FillMesh supplies geometry and may run only
 * after InitMesh. UpdateMesh tears all of this down and repeats it, but only while _hasMesh is
 * set. Screen points become angles through the Pano's active camera and a physics ray, so the
 * panorama itself can be hit only once FillMesh has given the collider its copy.
 */
#include "src/viewer/PanoRenderer.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ShaderLibrary.h"
#include "src/viewer/Pano.h"

namespace tavrel::renderers {

using engine::Mathf::Rad2Deg;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
// InitMesh looks a child up by this name before making one, so a second call reuses the same
// object.
constexpr const char* kMeshObjectName = "Pano Mesh";

template <class T>
T& GetOrAdd(engine::GameObject& object) {
  if (T* found = object.GetComponent<T>()) return *found;
  return object.AddComponent<T>();
}
}  // namespace

// The material takes effect through a full rebuild; before the first mesh exists, UpdateMesh
// returns at once and the value is just stored.
void PanoRenderer::SetDefaultMaterial(engine::Material* material) {
  if (_defaultMaterial == material) return;
  _defaultMaterial = material;
  UpdateMesh();
}

engine::Shader* PanoRenderer::defaultShader() const {
  return engine::ShaderLibrary::Of(world()).Find("Unlit/Texture");
}

// Looks the Pano up on first use and keeps it, so callers may ask before OnEnable has run; while
// none is found, each call searches again.
Pano* PanoRenderer::pano() const {
  if (!_pano) _pano = GetComponent<Pano>();
  return _pano.get();
}

engine::Shader* PanoRenderer::shader() {
  if (!_shader) _shader = defaultShader();
  return _shader.get();
}

// Null stands for the default shader. It is replaced before the comparison, so passing null while
// the default is already stored does not call UpdateShader.
void PanoRenderer::SetShader(engine::Shader* shader) {
  if (!shader) shader = defaultShader();
  if (_shader == shader) return;
  _shader = shader;
  UpdateShader();
}

bool PanoRenderer::CreateMesh() {
  if (!ValidateFields()) return false;
  InitMesh();
  // Cleared before the signals are raised, so listeners of OnStart and OnUpdate are called with an
  // empty mesh.
  _mesh->Clear();
  _hasMesh = true;
  if (_isFirstCreate) {
    OnStart();
    _isFirstCreate = false;
  } else {
    OnUpdate();
  }
  return true;
}

void PanoRenderer::InitMesh() {
  if (engine::Transform* found = transform().Find(kMeshObjectName)) {
    _meshGameObject = found->gameObject();
  } else {
    engine::GameObject& object = world().CreateGameObject(kMeshObjectName, &transform());
    object.transform().SetLocalPosition({0, 0, 0});
    object.transform().SetLocalRotation(Quaternion::Euler(0, 0, 0));
    object.transform().SetLocalScale({1, 1, 1});
    _meshGameObject = object;
  }
  _meshFilter = GetOrAdd<engine::MeshFilter>(*_meshGameObject);
  // A mesh made again (CreateMesh called twice) replaces the last one.
  if (_mesh) world().DestroyImmediate(*_mesh);
  _mesh = world().Own(std::make_unique<engine::Mesh>());
  _meshFilter->SetMesh(_mesh);
  _meshCollider = GetOrAdd<engine::MeshCollider>(*_meshGameObject);
  _meshRenderer = GetOrAdd<engine::MeshRenderer>(*_meshGameObject);
  // Comes last so that an override of CreateMaterial finds the mesh renderer in place.
  CreateMaterial();
}

// If validation fails in CreateMesh, the old items are already gone but _hasMesh stays true, so
// the next UpdateMesh tries again. DestroyMesh is what clears the flag and stops rebuilding.
void PanoRenderer::UpdateMesh() {
  if (!_hasMesh) return;
  DestroyMeshItems();
  CreateMesh();
}

void PanoRenderer::DestroyMesh() {
  DestroyMeshItems();
  _hasMesh = false;
}

void PanoRenderer::DestroyMeshItems() {
  engine::World& scene = world();
  if (_meshRenderer) scene.DestroyImmediate(*_meshRenderer);
  if (_meshFilter) scene.DestroyImmediate(*_meshFilter);
  if (_meshCollider) {
    // The collider's mesh is a separate copy made by FillMesh, so it has to be fetched and
    // destroyed before the collider that leads to it.
    if (engine::Mesh* copy = _meshCollider->sharedMesh()) scene.DestroyImmediate(*copy);
    scene.DestroyImmediate(*_meshCollider);
  }
  if (_mesh) scene.DestroyImmediate(*_mesh);
  if (_meshGameObject) scene.DestroyImmediate(*_meshGameObject);
}

// Reads _pano directly rather than through pano(), so nothing turns until OnEnable or an earlier
// pano() call has filled it. For the camera or a chosen object, pan 90 and tilt 30 become
// Euler(-30, 90, 0): tilt is negated because a positive turn about x looks down. The result is a
// local rotation, so a turned parent adds its own.
void PanoRenderer::UpdateRotation(engine::Camera& camera, float pan, float tilt) {
  Pano* viewpoint = _pano.get();
  if (!viewpoint) return;
  engine::Transform* target = nullptr;
  switch (viewpoint->rotationMode()) {
    case Pano::RotationMode::rotateCamera: target = &camera.transform(); break;
    case Pano::RotationMode::rotateGameObject:
      if (!viewpoint->rotateGameObject()) return;
      target = &viewpoint->rotateGameObject()->transform();
      break;
    case Pano::RotationMode::rotatePanorama: {
      Quaternion q = camera.transform().rotation() * Quaternion::Euler(tilt, 0, 0) * Quaternion::Euler(0, -270 - pan, 0);
      if (!(q == transform().localRotation())) transform().SetLocalRotation(q);
      return;
    }
  }
  // Written only when it changes, so a still view causes no transform change.
  Quaternion view = Quaternion::Euler(-tilt, pan, 0);
  if (!(view == target->localRotation())) target->SetLocalRotation(view);
}

void PanoRenderer::GetPanTiltByWorldPosition(const Vector3& worldPosition, float& pan, float& tilt) const {
  // The rotation is undone before the position is subtracted; both agree
  // with GetWorldPosition for a panorama at the world origin.
  Vector3 v = Quaternion::Inverse(transform().rotation()) * worldPosition - transform().position();
  Vector3 n = glm::normalize(v);
  // Pan is measured from -x here: +z gives 180 - 90 = 90 and +x gives 180 - 0 = 180. Subtracting
  // 90 below makes them pan 0 and 90.
  float p = 180 - std::atan2(n.z, n.x) * Rad2Deg;
  // Turning back by p brings the direction into the x-y plane on the -x side, so that its height
  // alone decides t.
  Vector3 m = Quaternion::AngleAxis(-p, {0, 1, 0}) * n;
  float t = std::atan2(m.y, m.x) * Rad2Deg;
  pan = p - 90;
  // A direction 30 degrees up has t = 150, giving -330, which the next line wraps to 30; one 30
  // degrees down has t = -150, giving -30 directly.
  tilt = -180 - t;
  if (tilt < -180) tilt += 360;
}

bool PanoRenderer::GetPanTiltByScreenPosition(float x, float y, float& pan, float& tilt) {
  pan = 0;
  tilt = 0;
  Pano* viewpoint = pano();
  engine::Camera* camera = viewpoint ? viewpoint->activeCamera() : nullptr;
  if (!camera) return false;
  std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(world(), camera->ScreenPointToRay({x, y}));
  if (!hit) return false;
  GetPanTiltByWorldPosition(hit->point, pan, tilt);
  return true;
}

bool PanoRenderer::GetPanTiltByScreenPosition(const Vector2& screenPosition, float& pan, float& tilt) {
  return GetPanTiltByScreenPosition(screenPosition.x, screenPosition.y, pan, tilt);
}

bool PanoRenderer::GetPanTiltUnderCursor(float& pan, float& tilt) {
  return GetPanTiltByScreenPosition(engine::Input::Of(world()).mousePosition(), pan, tilt);
}

// A camera passed in takes precedence over the Pano's active camera.
Vector3 PanoRenderer::GetScreenPosition(float pan, float tilt, engine::Camera* camera) {
  engine::Ref<engine::Camera> projecting = camera ? camera : (pano() ? pano()->activeCamera() : nullptr);
  // No camera to see it (an existing camera not given yet): in front of none.
  if (!projecting) return {0, 0, -1};
  return projecting->WorldToScreenPoint(GetWorldPosition(pan, tilt));
}

void PanoRenderer::SetMainTexture(engine::Material& material, engine::Texture* texture) const {
  if (material.HasProperty("_MainTex")) {
    material.SetTexture("_MainTex", texture);
  } else if (material.HasProperty(_mainTex)) {
    material.SetTexture(_mainTex, texture);
  }
}

// Takes one triangle list per submesh. Vertices are relative to the centre, so a vertex at (0, 0,
// 2) gets the normal (0, 0, -1); none may lie at the centre itself, where no direction exists. The
// normals are computed first because the vertices are then moved away.
void PanoRenderer::FillMesh(std::vector<Vector3> vertices, const std::vector<std::vector<int>>& triangles,
                            std::vector<Vector2> uv) {
  std::vector<Vector3> normals;
  normals.reserve(vertices.size());
  for (const Vector3& vertex : vertices) normals.push_back(glm::normalize(-vertex));
  engine::Mesh& drawn = *_mesh;
  drawn.SetVertices(std::move(vertices));
  drawn.SetSubMeshCount(static_cast<int>(triangles.size()));
  for (std::size_t i = 0; i < triangles.size(); ++i) drawn.SetTriangles(triangles[i], static_cast<int>(i));
  drawn.SetUV(std::move(uv));
  drawn.SetNormals(std::move(normals));
  drawn.RecalculateBounds();
  // The collider tests its own copy, apart from the drawn mesh.
  engine::World& scene = world();
  // InitMesh keeps an existing collider, so a copy from an earlier fill may still be attached and
  // would otherwise be left behind.
  if (engine::Mesh* previous = _meshCollider->sharedMesh()) scene.DestroyImmediate(*previous);
  _meshCollider->SetSharedMesh(scene.Own(std::make_unique<engine::Mesh>(drawn)));
}

void PanoRenderer::BeforeAdded(engine::GameObject& object) {
  engine::RefuseSecond<PanoRenderer>(object, *this);
  if (!object.GetComponent<Pano>()) object.AddComponent<Pano>();
}

void PanoRenderer::OnEnable() { _pano = GetComponent<Pano>(); }

// When validation fails here, _hasMesh stays false and UpdateMesh does nothing; CreateMesh must
// then be called again.
void PanoRenderer::Start() { CreateMesh(); }

void PanoRenderer::OnDestroy() {
  _pano.Reset();
  _shader.Reset();
  // The drawn mesh and the collider's copy are destroyed one by one, the copy while _meshCollider
  // still leads to it; the remaining references are merely dropped.
  if (_mesh) world().Destroy(*_mesh);
  _mesh.Reset();
  _hasMesh = false;
  if (_meshCollider) {
    if (engine::Mesh* copy = _meshCollider->sharedMesh()) world().Destroy(*copy);
  }
  _meshCollider.Reset();
  _defaultMaterial.Reset();
  _meshRenderer.Reset();
  _meshFilter.Reset();
  _meshGameObject.Reset();
}

}  // namespace tavrel::renderers

using tavrel::renderers::PanoRenderer;
REFLECT_CLASS(PanoRenderer)
    .field("_defaultMaterial", &PanoRenderer::_defaultMaterial)
    .field("_shader", &PanoRenderer::_shader)
    .field("_mainTex", &PanoRenderer::_mainTex)
    .method("UpdateMesh", &PanoRenderer::UpdateMesh)
    .method("DestroyMesh", &PanoRenderer::DestroyMesh);
