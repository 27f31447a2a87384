#pragma once
// The cube geometry shared by the cube renderers: 24 vertices (four per face,
// in the viewer's face order), inward normals, and the point on the cube for
// an angle.
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/Access.h"
#include "src/viewer/PanoRendererOf.h"

namespace tavrel::renderers {

namespace cube {
// Vertex 4f + k is corner k of face f (top-left, top-right, bottom-right,
// bottom-left seen from the centre).
std::vector<engine::Vector3> Vertices(const engine::Vector3& size);
// One sub-mesh: for each face the triangles (b, b+1, b+2) and (b, b+2, b+3),
// clockwise seen from the centre, so the cube is seen from inside only.
std::vector<std::vector<int>> SingleSubMeshTriangles();
// Each face shows the whole texture, upright and unmirrored seen from the
// centre: (0, 1), (1, 1), (1, 0), (0, 0) at its four corners.
std::vector<engine::Vector2> FullFaceUV();
// Fills the mesh and gives the collider a copy of it.
void Build(engine::Mesh& mesh, engine::MeshCollider& collider, const std::vector<engine::Vector3>& vertices,
           const std::vector<std::vector<int>>& triangles, const std::vector<engine::Vector2>& uv);
// Where the ray from the origin along direction leaves the box of the given
// size centred at the origin.
engine::Vector3 BoxExit(const engine::Vector3& direction, const engine::Vector3& size);
// Where the ray from the world origin along the view direction leaves the box
// of the given size centred at the origin.
engine::Vector3 WorldPosition(const engine::Transform& panorama, const engine::Vector3& size, float pan, float tilt);
}  // namespace cube

template <class T>
class CubePanoRenderer : public PanoRendererOf<T> {
 public:
  // Edge lengths along x, y and z.
  const engine::Vector3& size() const { return _size; }
  void SetSize(const engine::Vector3& size) {
    if (size == _size) return;
    _size = size;
    this->UpdateMesh();
  }

  virtual std::vector<std::vector<int>> CreateTriangles() { return cube::SingleSubMeshTriangles(); }
  virtual std::vector<engine::Vector2> CreateUV() = 0;
  std::vector<engine::Vector3> CreateVertices() const { return cube::Vertices(_size); }

  bool CreateMesh() override {
    if (!PanoRenderer::CreateMesh()) return false;
    cube::Build(*this->mesh(), *this->meshCollider(), CreateVertices(), CreateTriangles(), CreateUV());
    return true;
  }

  engine::Vector3 GetWorldPosition(float pan, float tilt) const override {
    return cube::WorldPosition(this->transform(), _size, pan, tilt);
  }

 protected:
  REFLECTED(CubePanoRenderer);
  engine::Vector3 _size{10, 10, 10};
};

}  // namespace tavrel::renderers
