#pragma once
// Base of every panorama renderer. It lives beside the Pano it serves, owns
// the child "Pano Mesh" (mesh, mesh renderer, mesh collider), makes the mesh
// before its first frame, turns the view for the Pano, and converts between
// screen points, world points and panorama angles (local pan, degrees).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/events/Signal.h"
#include "engine/physics/MeshCollider.h"
#include "engine/reflect/Access.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/World.h"

namespace tavrel {
class Pano;
}

namespace tavrel::renderers {

class PanoRenderer : public engine::Component {
 public:
  // Raised when the mesh is made for the first time, and each later time.
  engine::Signal<> OnStart;
  engine::Signal<> OnUpdate;

  engine::Material* defaultMaterial() const { return _defaultMaterial.get(); }
  void SetDefaultMaterial(engine::Material* material);
  virtual engine::Shader* defaultShader() const;
  Pano* pano() const;
  engine::GameObject* meshGameObject() const { return _meshGameObject.get(); }
  engine::Shader* shader();
  void SetShader(engine::Shader* shader);
  bool hasMesh() const { return _hasMesh; }
  engine::MeshRenderer* meshRenderer() const { return _meshRenderer.get(); }
  engine::MeshFilter* meshFilter() const { return _meshFilter.get(); }
  engine::MeshCollider* meshCollider() const { return _meshCollider.get(); }
  engine::Mesh* mesh() const { return _mesh.get(); }

  virtual void CreateMaterial() {}
  virtual bool CreateMesh();
  virtual void DestroyMeshItems();
  // +z gives pan 0, +x pan 90, -x pan -90: pan lies in [-90, 270), tilt in [-90, 90].
  virtual void GetPanTiltByWorldPosition(const engine::Vector3& worldPosition, float& pan, float& tilt) const;
  virtual engine::Vector3 GetWorldPosition(float pan, float tilt) const = 0;
  // The pan this renderer's conversions take for a local pan: the local pan
  // itself, except for renderers whose conversions work in compass pan.
  // Hotspots and arrows, placed by local pan, pass theirs through it.
  virtual float ConversionPan(float localPan) const { return localPan; }
  // Rebuilds a mesh that exists; raises OnUpdate.
  virtual void UpdateMesh();
  virtual void UpdateRotation(engine::Camera& camera, float pan, float tilt);
  virtual void UpdateShader() {}
  virtual bool ValidateFields() = 0;

  void DestroyMesh();
  // Screen points in pixels from the bottom-left corner. False, with pan and
  // tilt 0, when the ray of the Pano's camera hits no collider.
  bool GetPanTiltByScreenPosition(float x, float y, float& pan, float& tilt);
  bool GetPanTiltByScreenPosition(const engine::Vector2& screenPosition, float& pan, float& tilt);
  bool GetPanTiltUnderCursor(float& pan, float& tilt);
  // x, y in pixels, z the distance in front of the camera (the Pano's camera
  // when none is given; without any camera (0, 0, -1)).
  engine::Vector3 GetScreenPosition(float pan, float tilt, engine::Camera* camera = nullptr);
  void InitMesh();
  // Into "_MainTex", else into the property named by _mainTex, else nowhere.
  void SetMainTexture(engine::Material& material, engine::Texture* texture) const;

 protected:
  // Gives the mesh its geometry, with normals pointing at the centre, and
  // the collider a copy of it.
  void FillMesh(std::vector<engine::Vector3> vertices, const std::vector<std::vector<int>>& triangles,
                std::vector<engine::Vector2> uv);
  // A setting that shapes the mesh: stored and the mesh rebuilt, unless it
  // is already the value.
  template <class V>
  void StoreAndUpdateMesh(V& setting, const V& value) {
    if (setting == value) return;
    setting = value;
    UpdateMesh();
  }

  // The object a renderer goes on carries a Pano (added first when missing)
  // and one renderer at most.
  void BeforeAdded(engine::GameObject& object) override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  REFLECTED(PanoRenderer);

  engine::Ref<engine::Material> _defaultMaterial;
  mutable engine::Ref<Pano> _pano;
  engine::Ref<engine::Shader> _shader;
  std::string _mainTex = "_MainTex";
  bool _hasMesh = false;
  engine::Ref<engine::GameObject> _meshGameObject;
  engine::Ref<engine::MeshRenderer> _meshRenderer;
  engine::Ref<engine::MeshFilter> _meshFilter;
  engine::Ref<engine::MeshCollider> _meshCollider;
  engine::Ref<engine::Mesh> _mesh;
  bool _isFirstCreate = true;
};

}  // namespace tavrel::renderers
