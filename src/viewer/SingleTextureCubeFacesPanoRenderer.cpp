/*
 * Shows a panorama on the inside of a box whose six faces take their pictures from rectangles of
 * one texture, and converts between texture points, pan and tilt, and points on the box. _size and
 * _cubeUV are the shared state: CreateMesh builds from them, the conversions read them, and the
 * setters call UpdateMesh after a real change. GetUV goes from angles to a box point, to a face,
 * to the texture; GetPanTiltByUV goes the other way.
 */
#include "src/viewer/SingleTextureCubeFacesPanoRenderer.h"

#include <cmath>

#include "engine/reflect/Reflect.h"
#include "src/viewer/CubePanoRenderer.h"

namespace tavrel::renderers {

using engine::Vector2;
using engine::Vector3;

CubeUV SingleTextureCubeFacesPanoRenderer::FullFaces() {
  const RotatableRectUV full = RotatableRectUV::full();
  return {full, full, full, full, full, full};
}

SingleTextureCubeFacesPanoRenderer& SingleTextureCubeFacesPanoRenderer::Create(engine::Texture* texture,
                                                                               const Vector3& size, const CubeUV& cubeUV,
                                                                               engine::World& world) {
  SingleTextureCubeFacesPanoRenderer& renderer = CreatePanoInstance(world);
  renderer._texture = texture;
  renderer._size = size;
  renderer._cubeUV = cubeUV;
  return renderer;
}

void SingleTextureCubeFacesPanoRenderer::SetSize(const Vector3& size) {
  if (size == _size) return;
  _size = size;
  UpdateMesh();
}

void SingleTextureCubeFacesPanoRenderer::SetCubeUV(const CubeUV* cubeUV) {
  if (!cubeUV || *cubeUV == _cubeUV) return;
  _cubeUV = *cubeUV;
  UpdateMesh();
}

bool SingleTextureCubeFacesPanoRenderer::CreateMesh() {
  if (!SingleTexturePanoRenderer::CreateMesh()) return false;
  // Four corners for each of six faces make 24 entries; face 2, for example, starts at entry 8.
  // The base call above must succeed first, since mesh() is dereferenced below.
  std::vector<Vector2> uv(24);
  for (int face = 0; face < CubeUV::size(); ++face) _cubeUV[face].SetUVToArray(uv, 4 * face);
  cube::Build(*mesh(), *meshCollider(), cube::Vertices(_size), cube::SingleSubMeshTriangles(), uv);
  return true;
}

bool SingleTextureCubeFacesPanoRenderer::GetPanTiltByUV(const Vector2& uv, float& pan, float& tilt) const {
  pan = 0;
  tilt = 0;
  const int side = _cubeUV.GetSideIndex(uv);
  if (side < 0) return false;
  GetPanTiltByWorldPosition(_cubeUV[side].GetWorldPosition(uv, static_cast<CubeSide>(side)), pan, tilt);
  return true;
}

Vector3 SingleTextureCubeFacesPanoRenderer::GetWorldPosition(float pan, float tilt) const {
  // Turns the forward direction by the angles and follows it to the box wall. Tilt is negated so
  // that a positive tilt looks up.
  return cube::BoxExit(engine::Quaternion::Euler(-tilt, pan, 0) * Vector3(0, 0, 1), _size);
}

Vector2 SingleTextureCubeFacesPanoRenderer::GetUV(float pan, float tilt) const {
  const Vector3 p = GetWorldPosition(pan, tilt);
  const Vector3 h = _size / 2.0f;
  const Vector3& s = _size;
  // An absolute tolerance for rounding in the computed point; it does not scale with _size.
  constexpr float kOnFace = 0.001f;
  // The face the point lies on, in this order, and where on it (from its
  // left and bottom edges, as seen from inside).
  struct Place {
    CubeSide face;
    float rx, ry;
  };
  // On an edge or corner the first matching test wins, and up takes whatever is left. With size
  // 10, pan 0 and tilt 0 give the point (0, 0, 5), so front is chosen with rx and ry 0.5. The
  // right and back faces count from 1 downwards because their axis runs right to left when seen
  // from inside.
  auto place = [&]() -> Place {
    if (std::abs(p.y + h.y) < kOnFace) return {CubeSide::down, (p.x + h.x) / s.x, (p.z + h.z) / s.z};
    if (std::abs(p.x + h.x) < kOnFace) return {CubeSide::left, (p.z + h.z) / s.z, (p.y + h.y) / s.y};
    if (std::abs(p.x - h.x) < kOnFace) return {CubeSide::right, 1 - (p.z + h.z) / s.z, (p.y + h.y) / s.y};
    if (std::abs(p.z - h.z) < kOnFace) return {CubeSide::front, (p.x + h.x) / s.x, (p.y + h.y) / s.y};
    if (std::abs(p.z + h.z) < kOnFace) return {CubeSide::back, 1 - (p.x + h.x) / s.x, (p.y + h.y) / s.y};
    return {CubeSide::up, (p.x + h.x) / s.x, 1 - (p.z + h.z) / s.z};
  }();
  // CubeSide values serve as indexes into the layout here and in GetPanTiltByUV, so the two orders
  // must stay the same.
  return _cubeUV[static_cast<int>(place.face)].GetUVBilinear(place.rx, place.ry);
}

}  // namespace tavrel::renderers

using tavrel::renderers::SingleTextureCubeFacesPanoRenderer;
using SingleTextureCubeBase = tavrel::renderers::SingleTexturePanoRenderer<SingleTextureCubeFacesPanoRenderer>;
REFLECT_CLASS_NAMED(SingleTextureCubeBase, "SingleTexturePanoRenderer<SingleTextureCubeFacesPanoRenderer>",
                    tavrel::renderers::PanoRenderer)
    .field("_texture", &SingleTextureCubeBase::_texture);
REFLECT_CLASS(SingleTextureCubeFacesPanoRenderer, SingleTextureCubeBase)
    .field("_cubeUV", &SingleTextureCubeFacesPanoRenderer::_cubeUV)
    .field("_size", &SingleTextureCubeFacesPanoRenderer::_size);
