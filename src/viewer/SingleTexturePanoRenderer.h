#pragma once
// Base of the renderers that show a panorama from one texture on one
// material: the spherical, cylindrical and single-texture cube renderers.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/Access.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "src/viewer/ISingleTexturePanoRenderer.h"
#include "src/viewer/PanoRendererOf.h"
#include "src/viewer/WWWRequest.h"

namespace tavrel::renderers {

template <class T>
class SingleTexturePanoRenderer : public PanoRendererOf<T>, public ISingleTexturePanoRenderer {
 public:
  engine::Texture* texture() const override { return _texture.get(); }
  void SetTexture(engine::Texture* texture) override {
    if (_texture == texture) return;
    _texture = texture;
    if (this->hasMesh() && _material) this->SetMainTexture(*_material, texture);
  }

  engine::Material* material() const { return _material.get(); }
  void SetMaterial(engine::Material* material) {
    if (_material == material) return;
    if (_material && this->world().isPlaying()) this->world().DestroyImmediate(*_material);
    _material = material;
    if (this->meshRenderer()) this->meshRenderer()->SetSharedMaterial(_material);
  }

  // A failed request logs its error as a warning and leaves the texture.
  void Download(const std::string& url) override { Request(url, std::nullopt); }
  // The preview first; the full picture is asked for once the preview's
  // request has completed, whatever its outcome, so it always arrives last.
  void Download(const std::string& lowresURL, const std::string& url) override { Request(lowresURL, url); }

  void CreateMaterial() override {
    if (_material) {
      this->meshRenderer()->SetSharedMaterial(_material);
      return;
    }
    auto made = this->defaultMaterial() ? std::make_unique<engine::Material>(*this->defaultMaterial())
                                        : std::make_unique<engine::Material>(this->shader());
    SetMaterial(&this->world().Own(std::move(made)));
  }

  bool CreateMesh() override {
    if (!PanoRenderer::CreateMesh()) return false;
    this->SetMainTexture(*_material, _texture.get());
    return true;
  }

  void DestroyMeshItems() override {
    PanoRenderer::DestroyMeshItems();
    if (_material) this->world().DestroyImmediate(*_material);
    _material.Reset();
  }

  void UpdateShader() override {
    if (this->hasMesh() && _material) _material->SetShader(this->shader());
  }

 protected:
  REFLECTED(SingleTexturePanoRenderer);

  void OnDestroy() override {
    PanoRenderer::OnDestroy();
    // Pictures and materials made at run time go with the renderer; a
    // tour's stored pictures stay with the tour.
    if (auto* picture = dynamic_cast<engine::Texture2D*>(_texture.get()); picture && picture->isCreatedAtRunTime())
      this->world().Destroy(*picture);
    _texture.Reset();
    if (_material) this->world().Destroy(*_material);
    _material.Reset();
  }

  engine::Ref<engine::Texture> _texture;
  engine::Ref<engine::Material> _material;

 private:
  // The renderer keeps no record of its requests: one that completes after
  // the renderer is gone does nothing.
  void Request(const std::string& url, std::optional<std::string> next) {
    engine::World& scene = this->world();
    engine::Ref<T> self(static_cast<T*>(this));
    WWWRequest::Create(url, scene)->OnComplete.Add([self, next, &scene](WWWRequest& request) {
      if (!self) return;
      if (request.hasErrors()) {
        engine::LogWarning(request.error());
      } else {
        scene.Guarded("SingleTexturePanoRenderer.Download",
                      [&] { self->SetTexture(dynamic_cast<engine::Texture*>(request.texture())); });
      }
      if (next && self) self->Download(*next);
    });
  }
};

}  // namespace tavrel::renderers
