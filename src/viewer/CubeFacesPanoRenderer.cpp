/*
 * Shows a panorama on a cube whose six faces each have their own texture and material, matched by
 * index. Textures arrive as a whole array or one face at a time, and downloads end in SetSide.
 * CreateMesh puts the stored textures on the materials, so an array given earlier appears once the
 * mesh exists. SetSide, by contrast, stores nothing until then.
 */
#include "src/viewer/CubeFacesPanoRenderer.h"

#include <optional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "src/viewer/CubeUV.h"
#include "src/viewer/WWWRequest.h"

namespace tavrel::renderers {

namespace {
constexpr std::size_t kFaces = 6;

void CheckURLs(const std::vector<std::string>& urls) {
  if (urls.size() != kFaces) throw std::invalid_argument("URLs of panorama sides must have a size of 6");
}
}  // namespace

// Replaces an array of any other size with six empty entries, so the code that follows can index
// all faces.
void CubeFacesPanoRenderer::EnsureSixTextures() {
  if (_textures.size() != kFaces) _textures = TextureArray(kFaces);
}

const CubeFacesPanoRenderer::TextureArray& CubeFacesPanoRenderer::textures() {
  EnsureSixTextures();
  return _textures;
}

void CubeFacesPanoRenderer::SetTextures(TextureArray textures) {
  // This comparison comes before the size check, so handing back the present array is accepted
  // whatever its size.
  if (textures == _textures) return;
  // Thrown before the assignment, so a refused array leaves the present textures in place.
  if (textures.size() != kFaces) throw std::invalid_argument("Array of textures must have a size of 6");
  _textures = std::move(textures);
  if (!mesh() || materials.size() != kFaces) return;
  for (std::size_t i = 0; i < kFaces; ++i)
    if (materials[i]) SetMainTexture(*materials[i], _textures[i].get());
}

void CubeFacesPanoRenderer::SetSide(int index, engine::Texture2D* texture) {
  // Until the mesh exists there is nothing to show the face on.
  if (!mesh() || materials.size() != kFaces || _textures.size() != kFaces) return;
  // Reached only once the mesh exists; before that, an index out of range is ignored like any
  // other.
  if (index < 0 || index >= static_cast<int>(kFaces))
    throw std::out_of_range("The index should be in the range of 0 to 5");
  _textures[index] = texture;
  if (materials[index]) SetMainTexture(*materials[index], texture);
}

CubeFacesPanoRenderer& CubeFacesPanoRenderer::Create(TextureArray textures, const engine::Vector3& size,
                                                     engine::World& world) {
  // Checked before the instance is made, so a wrong count leaves no half-filled renderer in the
  // world.
  if (textures.size() != kFaces) throw std::invalid_argument("Textures.Length must be 6.");
  CubeFacesPanoRenderer& renderer = CreatePanoInstance(world);
  renderer._textures = std::move(textures);
  renderer._size = size;
  return renderer;
}

// The count is checked before the first request, so a wrong list starts no download at all. The
// faces load independently and may arrive in any order.
void CubeFacesPanoRenderer::Download(const std::vector<std::string>& urls) {
  CheckURLs(urls);
  for (std::size_t i = 0; i < kFaces; ++i) DownloadFace(static_cast<int>(i), urls[i], nullptr);
}

// Each face goes from preview to full picture on its own, without waiting for the other five.
void CubeFacesPanoRenderer::Download(const std::vector<std::string>& lowresURLs, const std::vector<std::string>& urls) {
  CheckURLs(urls);
  if (lowresURLs.size() != kFaces)
    throw std::invalid_argument("Low-resolution URLs of panorama sides must have a size of 6");
  for (std::size_t i = 0; i < kFaces; ++i) DownloadFace(static_cast<int>(i), lowresURLs[i], &urls[i]);
}

// Requests one face; with a full URL, the full picture follows a preview that
// arrived. The renderer keeps no record of the request: the last completion
// per face wins, and one that arrives after the renderer is gone does nothing.
void CubeFacesPanoRenderer::DownloadFace(int index, const std::string& url, const std::string* fullURL) {
  engine::World& scene = world();
  engine::Ref<CubeFacesPanoRenderer> self(this);
  // fullURL points into the caller's list, which may be gone when the preview arrives, so the
  // completion keeps a copy of the string.
  std::optional<std::string> next = fullURL ? std::optional<std::string>(*fullURL) : std::nullopt;
  WWWRequest::Create(url, scene)->OnComplete.Add([self, index, next, &scene](WWWRequest& request) {
    // The face keeps whatever it showed before the failed request.
    if (request.hasErrors()) return engine::LogWarning(request.error());
    if (!self) return;
    scene.Guarded("CubeFacesPanoRenderer.Download", [&] {
      // A result that is not a Texture2D turns into null here, and SetSide then clears the face.
      self->SetSide(index, dynamic_cast<engine::Texture2D*>(request.texture()));
    });
    // Passing no further URL ends the chain after the full picture.
    if (next && self) self->DownloadFace(index, *next, nullptr);
  });
}

// Fills only the empty slots, so materials already assigned are kept and a repeated call makes no
// duplicates.
void CubeFacesPanoRenderer::CreateMaterial() {
  if (materials.size() != kFaces) materials.resize(kFaces);
  for (std::size_t i = 0; i < kFaces; ++i) {
    if (materials[i]) continue;
    // Each face gets its own copy, because the faces need different textures and the default
    // material must stay unchanged.
    auto material = defaultMaterial() ? std::make_unique<engine::Material>(*defaultMaterial())
                                      : std::make_unique<engine::Material>(shader());
    material->SetName(std::string(CubeUV::sides[i]));
    // The world takes ownership; the list only refers to the material, which is why OnDestroy has
    // to destroy it explicitly.
    materials[i] = world().Own(std::move(material));
  }
  meshRenderer()->SetSharedMaterials(materials);
}

// Needs the six entries that CreateMaterial leaves in materials, since they are indexed here
// without a size check.
bool CubeFacesPanoRenderer::CreateMesh() {
  if (!CubePanoRenderer::CreateMesh()) return false;
  EnsureSixTextures();
  for (std::size_t i = 0; i < kFaces; ++i)
    if (materials[i]) SetMainTexture(*materials[i], _textures[i].get());
  return true;
}

void CubeFacesPanoRenderer::UpdateShader() {
  if (!mesh()) return;
  // Also replaces the shader of materials that were copied from the default one.
  for (const auto& material : materials)
    if (material) material->SetShader(shader());
}

// Makes one index list per face, each with two triangles that share a diagonal. It relies on four
// vertices of its own for each face, 24 in all: the second face starts at b = 4 and gives 4, 5, 6
// and 4, 6, 7.
std::vector<std::vector<int>> CubeFacesPanoRenderer::CreateTriangles() {
  std::vector<std::vector<int>> faces;
  for (int b = 0; b < 24; b += 4) faces.push_back({b, b + 1, b + 2, b, b + 2, b + 3});
  return faces;
}

std::vector<engine::Vector2> CubeFacesPanoRenderer::CreateUV() { return cube::FullFaceUV(); }

void CubeFacesPanoRenderer::OnDestroy() {
  CubePanoRenderer::OnDestroy();
  // The materials live as long as the renderer.
  for (const auto& material : materials)
    if (material) world().Destroy(*material);
  // Drops the references, so nothing here can reach a destroyed material.
  materials.clear();
}

}  // namespace tavrel::renderers

using tavrel::renderers::CubeFacesPanoRenderer;
using CubeFacesBase = tavrel::renderers::CubePanoRenderer<CubeFacesPanoRenderer>;
// The base is a template instance, so it is registered under a written-out name before the class
// that names it as its parent.
REFLECT_CLASS_NAMED(CubeFacesBase, "CubePanoRenderer<CubeFacesPanoRenderer>", tavrel::renderers::PanoRenderer)
    .field("_size", &CubeFacesBase::_size);
REFLECT_CLASS(CubeFacesPanoRenderer, CubeFacesBase).field("_textures", &CubeFacesPanoRenderer::_textures);
