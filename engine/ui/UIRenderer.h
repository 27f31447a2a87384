#pragma once
// Draws a World's canvases through its renderer, after the cameras: first
// the canvases seen through a camera (over that camera's picture, hidden
// behind nearer scene objects), then the overlay canvases over everything;
// each group by sorting order, then hierarchy order. Within a canvas the
// graphics are drawn in hierarchy order with the shader "UI/Default"
// (texture times colour, alpha-blended; neighbours sharing a texture, a
// scissor box and a camera in one draw), or with their own material. A
// graphic under a RectMask2D is drawn through a scissor box; graphics in
// hierarchy order share their mask's box, so the box changes once a mask,
// and a graphic the masks hide entirely is not drawn.
//
// The app makes one after its Renderer: UIRenderer ui(world, renderer).
#include <memory>
#include <optional>
#include <unordered_map>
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
class RectMask2D;

class UIRenderer {
 public:
  UIRenderer(World& world, Renderer& renderer);
  ~UIRenderer();
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  // The shader every graphic without a material of its own is drawn with.
  static constexpr const char* kShaderName = "UI/Default";

  // How often the last frame drawn changed the scissor box.
  int clipChanges() const { return _clipChanges; }

 private:
  // A scissor box in whole pixels.
  struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelBox&) const = default;
  };
  // One graphic's draw, prepared before any is drawn so that the glyph
  // atlas is sent to the GPU once per frame.
  struct Draw {
    Graphic* graphic;
    Canvas* canvas;
    Texture* texture;
    Color color;
    UIMesh mesh;  // in world space
    std::optional<PixelBox> clip;  // none: not masked
  };

  void DrawCanvases(Renderer& renderer);
  void Collect(Canvas& root);
  std::optional<PixelBox> ClipOf(const Graphic& graphic, const Canvas& root);
  void ApplyClip(const std::optional<PixelBox>& clip);
  std::size_t EndOfBatch(std::size_t first) const;
  // Draws _draws[first, end) as one mesh (see EndOfBatch).
  void Submit(Renderer& renderer, std::size_t first, std::size_t end, const Matrix4& worldToClip, std::size_t slot);

  World& _world;
  Renderer& _renderer;
  Renderer::OverlayId _overlay;
  std::unique_ptr<Material> _material;
  std::vector<Draw> _draws;
  std::vector<std::unique_ptr<Mesh>> _meshes;  // reused from frame to frame
  std::unordered_map<const RectMask2D*, PixelBox> _maskBoxes;  // this frame's
  std::optional<PixelBox> _appliedClip;
  int _clipChanges = 0;
};

}  // namespace engine::ui
