#pragma once
// A picture wrapped around a vertical cylinder. Its pan is turned by 90
// degrees against the viewpoint's local pan (pan 90 looks along +z, 180 along
// +x), and its tilt does not pitch the view but moves the camera up and down
// the cylinder: tilt 90 puts it height / 2 above the centre.
#include "src/viewer/RectUV.h"
#include "src/viewer/SingleTexturePanoRenderer.h"

namespace tavrel::renderers {

class CylindricalPanoRenderer : public SingleTexturePanoRenderer<CylindricalPanoRenderer> {
 public:
  static constexpr float minRadius = 0.0001f;
  static constexpr int minSides = 3;
  static constexpr int maxSides = 1024;

  // std::invalid_argument "The radius must be greater than or equal to
  // 0.0001." or "The sides must be in range from 3 to 1024.".
  static CylindricalPanoRenderer& Create(engine::Texture* texture, float radius = 10, float height = 10,
                                         int sides = 16, engine::World& world = engine::World::Current());

  float height() const { return _height; }
  void SetHeight(float height);
  float radius() const { return _radius; }
  // At least minRadius.
  void SetRadius(float radius);
  int sides() const { return _sides; }
  // Clamped into minSides ... maxSides.
  void SetSides(int sides);
  const RectUV& uv() const { return _uv; }
  void SetUV(const RectUV& uv);

  bool CreateMesh() override;
  bool ValidateFields() override;
  bool GetPanTiltByUV(const engine::Vector2& uv, float& pan, float& tilt) const override;
  engine::Vector2 GetUV(float pan, float tilt) const override;
  void GetPanTiltByWorldPosition(const engine::Vector3& worldPosition, float& pan, float& tilt) const override;
  engine::Vector3 GetWorldPosition(float pan, float tilt) const override;
  void UpdateRotation(engine::Camera& camera, float pan, float tilt) override;

 private:
  REFLECTED(CylindricalPanoRenderer);

  float _height = 10;
  float _radius = 10;
  int _sides = 16;
  RectUV _uv = RectUV::full();
};

}  // namespace tavrel::renderers
