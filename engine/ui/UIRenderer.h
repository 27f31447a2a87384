#pragma once
// Draws a World's canvases through its renderer, after the cameras: first
// the canvases seen through a camera (over that camera's picture, hidden
// behind nearer scene objects), then the overlay canvases over everything;
// each group by sorting order, then hierarchy order. Within a canvas the
// graphics are drawn in hierarchy order with the shader "UI/Default"
// (texture times colour, alpha-blended), or with their own material.
//
// The app makes one after its Renderer: UIRenderer ui(world, renderer).
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIMesh.h"

namespace engine {
class Material;
class Mesh;
class Texture;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

class UIRenderer {
 public:
  UIRenderer(World& world, Renderer& renderer);
  ~UIRenderer();
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  // The shader every graphic without a material of its own is drawn with.
  static constexpr const char* kShaderName = "UI/Default";

 private:
  // One graphic's draw, prepared before any is drawn so that the glyph
  // atlas is sent to the GPU once per frame.
  struct Draw {
    Graphic* graphic;
    Canvas* canvas;
    Texture* texture;
    Color color;
    UIMesh mesh;  // in world space
  };

  void DrawCanvases(Renderer& renderer);
  void Collect(Canvas& root);
  void Submit(Renderer& renderer, Draw& draw, const Matrix4& worldToClip, std::size_t slot);

  World& _world;
  Renderer& _renderer;
  Renderer::OverlayId _overlay;
  std::unique_ptr<Material> _material;
  std::vector<Draw> _draws;
  std::vector<std::unique_ptr<Mesh>> _meshes;  // reused from frame to frame
};

}  // namespace engine::ui
