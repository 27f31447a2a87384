#pragma once
// A cube panorama of six separate face pictures, each on its own material
// ("Top", "Front", "Left", "Back", "Right", "Bottom", in face order). The mesh
// renderer's materials are this renderer's materials, so whoever reads them
// there may set further properties on them (the panorama display does).
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "src/viewer/CubePanoRenderer.h"

namespace tavrel::renderers {

class CubeFacesPanoRenderer : public CubePanoRenderer<CubeFacesPanoRenderer> {
 public:
  using TextureArray = std::vector<engine::Ref<engine::Texture2D>>;
  using MaterialArray = std::vector<engine::Ref<engine::Material>>;

  // Six entries; a stored array of any other size is replaced by six empty ones.
  const TextureArray& textures();
  // std::invalid_argument "Array of textures must have a size of 6" otherwise.
  void SetTextures(TextureArray textures);
  // Ignored until the mesh exists (the texture is not stored); then
  // std::out_of_range "The index should be in the range of 0 to 5" for a bad index.
  void SetSide(int index, engine::Texture2D* texture);

  // A new "Panorama" object with this renderer; the mesh is made when it starts.
  static CubeFacesPanoRenderer& Create(TextureArray textures, const engine::Vector3& size = {10, 10, 10},
                                       engine::World& world = engine::World::Current());

  // Loads the six faces from six URLs; each completion sets its own face. A
  // failed request logs its error as a warning and leaves its face.
  void Download(const std::vector<std::string>& urls);
  // The same, each face first from its low-resolution URL, then (when that
  // worked) from its full URL.
  void Download(const std::vector<std::string>& lowresURLs, const std::vector<std::string>& urls);

  void CreateMaterial() override;
  bool CreateMesh() override;
  void UpdateShader() override;
  bool ValidateFields() override { return true; }
  std::vector<std::vector<int>> CreateTriangles() override;
  std::vector<engine::Vector2> CreateUV() override;

  // The six face materials, in face order (run-time).
  MaterialArray materials;

 protected:
  void OnDestroy() override;

 private:
  REFLECTED(CubeFacesPanoRenderer);

  void DownloadFace(int index, const std::string& url, const std::string* fullURL);
  void EnsureSixTextures();

  TextureArray _textures;
};

}  // namespace tavrel::renderers
