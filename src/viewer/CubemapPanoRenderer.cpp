/*
 * Shows one cubemap on the shared cube mesh. Create only fills the fields, and the material and
 * mesh follow later; CreateMesh needs the material in place after the base step, because it then
 * binds the cubemap to it. A changed cubemap therefore takes effect through a mesh update.
 */
#include "src/viewer/CubemapPanoRenderer.h"

#include <memory>
#include <stdexcept>

#include "engine/reflect/Reflect.h"
#include "engine/render/ShaderLibrary.h"

namespace tavrel::renderers {

namespace {
constexpr const char* kCubemapProperty = "_cubemap";
}

void CubemapPanoRenderer::SetCubemap(engine::Cubemap* cubemap) {
  if (_cubemap == cubemap) return;
  _cubemap = cubemap;
  UpdateMesh();
}

CubemapPanoRenderer& CubemapPanoRenderer::Create(engine::Cubemap* cubemap, const engine::Vector3& size,
                                                 engine::World& world) {
  if (!cubemap) throw std::invalid_argument("Cubemap can not be null.");
  CubemapPanoRenderer& renderer = CreatePanoInstance(world);
  // The fields are written directly, without the setters and the mesh update they trigger.
  renderer._cubemap = cubemap;
  renderer._size = size;
  return renderer;
}

engine::Shader* CubemapPanoRenderer::defaultShader() const {
  return engine::ShaderLibrary::Of(world()).Find("Tavrel/Cubemap");
}

void CubemapPanoRenderer::CreateMaterial() {
  // The material of the last mesh was made here, so it goes with it.
  if (material) world().DestroyImmediate(*material);
  // A default material is copied, so binding this renderer's cubemap does not alter the original.
  auto made = defaultMaterial() ? std::make_unique<engine::Material>(*defaultMaterial())
                                : std::make_unique<engine::Material>(shader());
  material = world().Own(std::move(made));
  meshRenderer()->SetSharedMaterial(material);
}

bool CubemapPanoRenderer::CreateMesh() {
  if (!CubePanoRenderer::CreateMesh()) return false;
  // The check comes before the texture is bound, and by then the base step has already built the
  // mesh.
  if (!material->HasProperty(kCubemapProperty)) throw std::invalid_argument("Material does not have a cubemap property.");
  material->SetTexture(kCubemapProperty, _cubemap.get());
  return true;
}

void CubemapPanoRenderer::OnDestroy() {
  CubePanoRenderer::OnDestroy();
  if (material) world().Destroy(*material);
  // Drops the reference to the material just handed over for destruction.
  material.Reset();
}

}  // namespace tavrel::renderers

using tavrel::renderers::CubemapPanoRenderer;
using CubemapBase = tavrel::renderers::CubePanoRenderer<CubemapPanoRenderer>;
// The template instance is registered under its own name so that its _size field is reachable and
// the class below can name it as base.
REFLECT_CLASS_NAMED(CubemapBase, "CubePanoRenderer<CubemapPanoRenderer>", tavrel::renderers::PanoRenderer)
    .field("_size", &CubemapBase::_size);
REFLECT_CLASS(CubemapPanoRenderer, CubemapBase).field("_cubemap", &CubemapPanoRenderer::_cubemap);
