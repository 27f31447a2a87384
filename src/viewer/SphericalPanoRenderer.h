#pragma once
// An equirectangular picture (twice as wide as high) wrapped around the
// viewpoint on a sphere: a latitude-longitude grid or a subdivided
// icosahedron. With the full rectangle the picture's centre lies at local
// pan 0 and its left and right edges at 180. Its texture-point and world-point
// conversions take and return the compass pan (they add or subtract the
// viewpoint's north); the angles of a world point are the base's (local pan).
#include "src/viewer/RectUV.h"
#include "src/viewer/SingleTexturePanoRenderer.h"

namespace tavrel::renderers {

class SphericalPanoRenderer : public SingleTexturePanoRenderer<SphericalPanoRenderer> {
 public:
  enum class MeshType { sphere = 0, icosahedron = 1 };

  static constexpr int maxQuality = 4;
  static constexpr float minRadius = 0.001f;
  static constexpr int minSegments = 4;

  // std::invalid_argument "The radius must be greater than or equal to
  // 0.001." or "The segments must be greater than or equal to 4.".
  static SphericalPanoRenderer& CreateSphere(engine::Texture* texture, float radius = 10, int segments = 64,
                                             engine::World& world = engine::World::Current());
  // The radius as above, or "The quality must be in range from 0 to 4.".
  static SphericalPanoRenderer& CreateIcosahedron(engine::Texture* texture, float radius = 10, int quality = 2,
                                                  engine::World& world = engine::World::Current());

  MeshType meshType() const { return _meshType; }
  void SetMeshType(MeshType type) { _meshType = type; }
  int quality() const { return _quality; }
  // Clamped into 0 ... maxQuality.
  void SetQuality(int quality);
  float radius() const { return _radius; }
  // At least minRadius.
  void SetRadius(float radius);
  int segments() const { return _segments; }
  // At least minSegments.
  void SetSegments(int segments);
  const RectUV& uv() const { return _uv; }
  void SetUV(const RectUV& uv);

  bool CreateMesh() override;
  bool ValidateFields() override;
  // Not limited to the rectangle uv.
  bool GetPanTiltByUV(const engine::Vector2& uv, float& pan, float& tilt) const override;
  engine::Vector2 GetUV(float pan, float tilt) const override;
  engine::Vector3 GetWorldPosition(float pan, float tilt) const override;
  float ConversionPan(float localPan) const override { return localPan - northPan(); }

 private:
  REFLECTED(SphericalPanoRenderer);

  float northPan() const;
  void BuildGridSphere();
  void BuildIcosahedron();

  MeshType _meshType = MeshType::sphere;
  int _quality = 2;
  float _radius = 10;
  int _segments = 64;
  RectUV _uv = RectUV::full();
};

}  // namespace tavrel::renderers
