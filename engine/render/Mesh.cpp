/*
 * Holds triangle geometry on the CPU and copies it to GPU buffers when it is needed. The geometry
 * setters store their input and raise a version through Changed; Bind compares that with the
 * version last uploaded and calls Upload when they differ or the vertex array is no longer alive.
 * Vertices go in before the triangles that index them, since SetTriangles checks against the
 * current vertex count. Upload also fills the ranges that subMeshRange reads, so Bind has to come
 * first.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/render/Gl.h"

namespace engine {

namespace {

// Gives -1 when there are no triangles, so SetVertices then accepts even an empty list.
int HighestIndex(const std::vector<std::vector<int>>& subMeshes) {
  int highest = -1;
  for (const auto& triangles : subMeshes)
    for (int index : triangles) highest = std::max(highest, index);
  return highest;
}

template <class T>
void CheckPerVertex(const std::vector<T>& values, std::size_t vertexCount, const char* what) {
  if (!values.empty() && values.size() != vertexCount)
    throw std::invalid_argument(std::string("Mesh : ") + std::to_string(values.size()) + " " + what + " for " +
                                std::to_string(vertexCount) + " vertices");
}

}  // namespace

// The versions, GL names and ranges keep their defaults, so the copy uploads into buffers of its
// own on its first Bind. Copied names would be deleted by both destructors.
Mesh::Mesh(const Mesh& source)
    : Object(source.name()),
      _vertices(source._vertices),
      _uv(source._uv),
      _normals(source._normals),
      _colors(source._colors),
      _subMeshes(source._subMeshes),
      _bounds(source._bounds) {}

Mesh::~Mesh() { ReleaseGpu(); }

// The highest index must stay below the new count: triangles that use index 3 need at least 4
// vertices. The check comes before the move, so a throw leaves the mesh as it was.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
  if (HighestIndex(_subMeshes) >= static_cast<int>(vertices.size()))
    throw std::invalid_argument("Mesh : " + std::to_string(vertices.size()) +
                                " vertices are too few for the triangles, which index up to " +
                                std::to_string(HighestIndex(_subMeshes)));
  _vertices = std::move(vertices);
  RecalculateBounds();
  Changed();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
  CheckPerVertex(uv, _vertices.size(), "texture coordinates");
  _uv = std::move(uv);
  Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  CheckPerVertex(normals, _vertices.size(), "normals");
  _normals = std::move(normals);
  Changed();
}

void Mesh::SetColors(std::vector<Color> colors) {
  CheckPerVertex(colors, _vertices.size(), "colours");
  _colors = std::move(colors);
  Changed();
}

void Mesh::SetSubMeshCount(int count) {
  if (count < 0) throw std::invalid_argument("Mesh : the sub-mesh count cannot be negative");
  _subMeshes.resize(count);
  Changed();
}

void Mesh::CheckSubMesh(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount())
    throw std::out_of_range("Mesh : sub-mesh " + std::to_string(subMesh) + " is out of range (0-" +
                            std::to_string(subMeshCount() - 1) + ")");
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
  CheckSubMesh(subMesh);
  if (triangles.size() % 3 != 0)
    throw std::invalid_argument("Mesh : " + std::to_string(triangles.size()) +
                                " triangle indices are not a multiple of 3");
  for (int index : triangles)
    if (index < 0 || index >= static_cast<int>(_vertices.size()))
      throw std::invalid_argument("Mesh : triangle index " + std::to_string(index) + " is out of range of the " +
                                  std::to_string(_vertices.size()) + " vertices");
  _subMeshes[subMesh] = std::move(triangles);
  Changed();
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
  CheckSubMesh(subMesh);
  return _subMeshes[subMesh];
}

void Mesh::RecalculateBounds() {
  if (_vertices.empty()) {
    _bounds = Bounds();
    return;
  }
  // Starting from the first vertex rather than from zero keeps the origin out of the box: vertices
  // at x = 5 and x = 7 give 5 to 7, not 0 to 7.
  Vector3 low = _vertices.front(), high = _vertices.front();
  for (const auto& vertex : _vertices) {
    low = glm::min(low, vertex);
    high = glm::max(high, vertex);
  }
  _bounds.SetMinMax(low, high);
}

// Empties the lists directly, because SetVertices with an empty list would throw while triangles
// still index the old vertices.
void Mesh::Clear() {
  _vertices.clear();
  _uv.clear();
  _normals.clear();
  _colors.clear();
  _subMeshes.assign(1, {});
  _bounds = Bounds();
  Changed();
}

// Names that died with their context are only forgotten, since the same numbers may belong to
// other objects in a new one.
void Mesh::ReleaseGpu() {
  if (_vertexArray.alive()) glDeleteVertexArrays(1, &_vertexArray.id);
  if (_vertexBuffer.alive()) glDeleteBuffers(1, &_vertexBuffer.id);
  if (_indexBuffer.alive()) glDeleteBuffers(1, &_indexBuffer.id);
  _vertexArray = _vertexBuffer = _indexBuffer = {};
}

// A false result means nothing was bound. Upload ends with no vertex array bound, so the bind has
// to follow it.
bool Mesh::Bind() {
  if (!GraphicsDevice::available()) return false;
  if (!_vertexArray.alive() || _uploadedVersion != _version) Upload();
  glBindVertexArray(_vertexArray.id);
  return true;
}

void Mesh::Upload() {
  // After a mere change of geometry the names are kept and only the buffer contents are replaced.
  if (!_vertexArray.alive()) {
    const auto generation = GraphicsDevice::generation();
    _vertexArray = {0, generation};
    _vertexBuffer = {0, generation};
    _indexBuffer = {0, generation};
    glGenVertexArrays(1, &_vertexArray.id);
    glGenBuffers(1, &_vertexBuffer.id);
    glGenBuffers(1, &_indexBuffer.id);
  }
  // Interleaved position, uv, normal, colour; missing uv and normals read as
  // zero, missing colours as white.
  constexpr int kFloats = 12;
  std::vector<float> interleaved(_vertices.size() * kFloats, 0.0f);
  for (std::size_t i = 0; i < _vertices.size(); ++i) {
    float* v = &interleaved[i * kFloats];
    v[0] = _vertices[i].x, v[1] = _vertices[i].y, v[2] = _vertices[i].z;
    // The size tests cover absent lists and also lists left shorter by a later SetVertices, which
    // does not resize them; surplus entries are ignored.
    if (i < _uv.size()) v[3] = _uv[i].x, v[4] = _uv[i].y;
    if (i < _normals.size()) v[5] = _normals[i].x, v[6] = _normals[i].y, v[7] = _normals[i].z;
    const Color color = i < _colors.size() ? _colors[i] : Color::white();
    v[8] = color.r, v[9] = color.g, v[10] = color.b, v[11] = color.a;
  }
  std::vector<std::uint32_t> indices;
  _ranges.clear();
  for (const auto& triangles : _subMeshes) {
    // Ranges count indices, not bytes or triangles: sub-meshes of 6 and 3 indices give {0, 6} and
    // {6, 3}.
    _ranges.push_back({static_cast<int>(indices.size()), static_cast<int>(triangles.size())});
    indices.insert(indices.end(), triangles.begin(), triangles.end());
  }
  // Bound first because the vertex array records the index buffer binding and the attribute
  // pointers set below, which Bind later brings back with one call.
  glBindVertexArray(_vertexArray.id);
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer.id);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer.id);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = kFloats * sizeof(float);
  // Counted in floats and matching the slots written above: colour starts at float 8, byte 32, of
  // a 48-byte vertex.
  const int offsets[] = {0, 3, 5, 8}, sizes[] = {3, 2, 3, 4};
  for (GLuint attribute = 0; attribute < 4; ++attribute) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsets[attribute] * sizeof(float))));
  }
  // Keeps later index buffer binds from changing this vertex array.
  glBindVertexArray(0);
  _uploadedVersion = _version;
}

}  // namespace engine
