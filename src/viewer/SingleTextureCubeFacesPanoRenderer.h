#pragma once
// A cube panorama whose six faces are cut out of one texture by a cube UV
// layout (a cross, a strip, or any six rectangles): one material, one
// sub-mesh.
#include "src/viewer/CubeUV.h"
#include "src/viewer/SingleTexturePanoRenderer.h"

namespace tavrel::renderers {

class SingleTextureCubeFacesPanoRenderer : public SingleTexturePanoRenderer<SingleTextureCubeFacesPanoRenderer> {
 public:
  // A new "Panorama" object with this renderer; no argument is tested.
  static SingleTextureCubeFacesPanoRenderer& Create(engine::Texture* texture, const engine::Vector3& size,
                                                    const CubeUV& cubeUV,
                                                    engine::World& world = engine::World::Current());

  const engine::Vector3& size() const { return _size; }
  void SetSize(const engine::Vector3& size);
  const CubeUV& cubeUV() const { return _cubeUV; }
  // None, or the layout already set, changes nothing.
  void SetCubeUV(const CubeUV* cubeUV);

  bool CreateMesh() override;
  bool ValidateFields() override { return true; }
  // False, with pan and tilt 0, between the layout's rectangles.
  bool GetPanTiltByUV(const engine::Vector2& uv, float& pan, float& tilt) const override;
  engine::Vector2 GetUV(float pan, float tilt) const override;
  // On the box of edge lengths size centred at the origin; the panorama's
  // rotation is not applied.
  engine::Vector3 GetWorldPosition(float pan, float tilt) const override;

 private:
  REFLECTED(SingleTextureCubeFacesPanoRenderer);

  static CubeUV FullFaces();

  CubeUV _cubeUV = FullFaces();
  engine::Vector3 _size{10, 10, 10};
};

}  // namespace tavrel::renderers
