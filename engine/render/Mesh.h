#pragma once
// Triangle geometry: vertices with texture coordinates, normals and colours, and
// sub-meshes of triangle lists that index them (a mesh renderer draws
// sub-mesh i with its material i). Triangles are front faces when their
// corners run clockwise as seen by the camera, in the mesh's own space: a
// mirroring scale keeps the same side in front.
#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

class Mesh : public Object {
 public:
  Mesh() = default;
  // A copy of the geometry (not of any GPU buffers), with the same name.
  Mesh(const Mesh& source);
  ~Mesh() override;

  const std::vector<Vector3>& vertices() const { return _vertices; }
  // Recomputes the bounds. Throws std::invalid_argument when a triangle would
  // index past the new vertices.
  void SetVertices(std::vector<Vector3> vertices);
  // Empty, or one entry per vertex (std::invalid_argument otherwise).
  const std::vector<Vector2>& uv() const { return _uv; }
  void SetUV(std::vector<Vector2> uv);
  const std::vector<Vector3>& normals() const { return _normals; }
  void SetNormals(std::vector<Vector3> normals);
  // Per-vertex colours (vertex input 3, _color); missing ones read as white.
  const std::vector<Color>& colors() const { return _colors; }
  void SetColors(std::vector<Color> colors);

  int subMeshCount() const { return static_cast<int>(_subMeshes.size()); }
  // New sub-meshes are empty; dropped ones lose their triangles.
  void SetSubMeshCount(int count);
  // Three indices a triangle. A sub-mesh out of range throws std::out_of_range,
  // a count not a multiple of 3 or an index past the vertices std::invalid_argument.
  void SetTriangles(std::vector<int> triangles, int subMesh);
  const std::vector<int>& GetTriangles(int subMesh) const;

  const Bounds& bounds() const { return _bounds; }
  void SetBounds(const Bounds& bounds) { _bounds = bounds; }
  void RecalculateBounds();

  // No vertices, one empty sub-mesh.
  void Clear();

  // For the renderer: uploads changed geometry and binds the vertex arrays.
  bool Bind();
  // Where sub-mesh i lies in the bound index buffer.
  struct Range {
    int first;
    int count;
  };
  Range subMeshRange(int subMesh) const { return _ranges[subMesh]; }

 private:
  void Changed() { ++_version; }
  void CheckSubMesh(int subMesh) const;
  void Upload();
  void ReleaseGpu();

  std::vector<Vector3> _vertices;
  std::vector<Vector2> _uv;
  std::vector<Vector3> _normals;
  std::vector<Color> _colors;
  std::vector<std::vector<int>> _subMeshes{1};
  Bounds _bounds;

  std::uint64_t _version = 1;
  std::uint64_t _uploadedVersion = 0;
  GpuName _vertexArray, _vertexBuffer, _indexBuffer;
  std::vector<Range> _ranges;
};

}  // namespace engine
