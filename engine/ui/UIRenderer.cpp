#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {

// A built-in of the shader library.
Shader& UIShader(World& world) { return *ShaderLibrary::Of(world).Find(UIRenderer::kShaderName); }

}  // namespace

UIRenderer::UIRenderer(World& world, Renderer& renderer)
    : _world(world),
      _renderer(renderer),
      _overlay(renderer.AddOverlay([this](Renderer& r) { DrawCanvases(r); })),
      _material(std::make_unique<Material>(&UIShader(world))) {}

UIRenderer::~UIRenderer() { _renderer.RemoveOverlay(_overlay); }

void UIRenderer::Collect(Canvas& root) {
  float pixelsPerUnit = root.scaleFactor();
  TextureLoader& loader = TextureLoader::Of(_world);
  for (Graphic* graphic : GraphicRaycaster::DrawOrder(root)) {
    Color color = graphic->DrawnColor();
    if (color.a <= 0) continue;
    Texture* texture = graphic->mainTexture();
    if (texture && texture != &GlyphAtlas::Of(_world).texture() && !texture->PrepareForDraw(loader)) continue;
    std::optional<PixelBox> clip = ClipOf(*graphic, root);
    if (clip && clip->empty()) continue;  // wholly hidden by its masks
    Draw draw{graphic, &root, texture, color, {}, clip};
    graphic->PopulateMesh(draw.mesh, pixelsPerUnit);
    if (draw.mesh.empty()) continue;
    if (!texture && !graphic->material) {  // a plain rectangle: white from the atlas, as the labels' next to it
      GlyphAtlas& atlas = GlyphAtlas::Of(_world);
      draw.texture = &atlas.texture();
      std::fill(draw.mesh.uvs.begin(), draw.mesh.uvs.end(), atlas.whiteUV());
    }
    Matrix4 toWorld = graphic->transform().localToWorldMatrix();
    for (Vector3& position : draw.mesh.positions) position = Vector3(toWorld * Vector4(position, 1));
    _draws.push_back(std::move(draw));
  }
}

std::optional<UIRenderer::PixelBox> UIRenderer::ClipOf(const Graphic& graphic, const Canvas& root) {
  const RectMask2D* mask = RectMask2D::NearestAbove(graphic.gameObject());
  if (!mask) return std::nullopt;
  auto known = _maskBoxes.find(mask);
  if (known != _maskBoxes.end()) return known->second;
  // Edges rounded alike, so masks side by side share their pixel columns.
  const Rect area = mask->ScreenClip(root.eventCamera());
  const int left = static_cast<int>(std::lround(area.x)), bottom = static_cast<int>(std::lround(area.y));
  const PixelBox box{left, bottom, static_cast<int>(std::lround(area.xMax())) - left,
                     static_cast<int>(std::lround(area.yMax())) - bottom};
  _maskBoxes.emplace(mask, box);
  return box;
}

void UIRenderer::ApplyClip(const std::optional<PixelBox>& clip) {
  if (clip == _appliedClip) return;
  if (clip) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip->x, clip->y, clip->width, clip->height);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  _appliedClip = clip;
  ++_clipChanges;
}

void UIRenderer::DrawCanvases(Renderer& renderer) {
  UISystem& ui = UISystem::Of(_world);
  if (!ui.LaidOutForThisRender()) ui.UpdateLayout();
  std::vector<Canvas*> roots = ui.RootCanvases();
  std::stable_partition(roots.begin(), roots.end(), [](Canvas* canvas) { return !canvas->isOverlay(); });

  GlyphAtlas& atlas = GlyphAtlas::Of(_world);
  int generation = atlas.generation();
  _draws.clear();
  _maskBoxes.clear();
  for (Canvas* root : roots) Collect(*root);
  if (atlas.generation() != generation) {  // the atlas started afresh: earlier glyphs moved
    _draws.clear();
    for (Canvas* root : roots) Collect(*root);
  }

  const Screen& screen = Screen::Of(_world);
  const float width = static_cast<float>(screen.width()), height = static_cast<float>(screen.height());
  const Matrix4 overlayToClip = glm::ortho(0.0f, width, 0.0f, height, -1e5f, 1e5f);
  std::size_t slot = 0;
  glDisable(GL_SCISSOR_TEST);  // as the cameras leave it
  _appliedClip.reset();
  _clipChanges = 0;
  // The viewport and depth test change only where the canvases' cameras do.
  std::optional<const Camera*> target;
  for (std::size_t first = 0; first < _draws.size();) {
    const std::size_t end = EndOfBatch(first);
    const Draw& draw = _draws[first];
    ApplyClip(draw.clip);
    Camera* camera = draw.canvas->eventCamera();
    if (target != camera) {
      const Rect area = camera ? camera->pixelRect() : Rect{0, 0, width, height};
      glViewport(static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width),
                 static_cast<int>(area.height));
      if (camera) {
        glEnable(GL_DEPTH_TEST);
      } else {
        glDisable(GL_DEPTH_TEST);
      }
      target = camera;
    }
    Submit(renderer, first, end, camera ? camera->projectionMatrix() * camera->worldToCameraMatrix() : overlayToClip,
           slot++);
    first = end;
  }
  ApplyClip(std::nullopt);
  glViewport(0, 0, static_cast<int>(width), static_cast<int>(height));
  glEnable(GL_DEPTH_TEST);
  _draws.clear();
}

// Graphics in a row drawn with the UI's own shader, from one texture, through
// one scissor box and one camera make one draw: the interface is mostly
// labels and plain rectangles, all from the glyph atlas.
std::size_t UIRenderer::EndOfBatch(std::size_t first) const {
  const Draw& head = _draws[first];
  std::size_t end = first + 1;
  if (head.graphic->material) return end;
  while (end < _draws.size()) {
    const Draw& next = _draws[end];
    if (next.graphic->material || next.texture != head.texture || next.clip != head.clip ||
        next.canvas->eventCamera() != head.canvas->eventCamera())
      break;
    ++end;
  }
  return end;
}

void UIRenderer::Submit(Renderer& renderer, std::size_t first, std::size_t end, const Matrix4& worldToClip,
                        std::size_t slot) {
  if (slot >= _meshes.size()) _meshes.push_back(std::make_unique<Mesh>());
  Mesh& mesh = *_meshes[slot];
  UIMesh batch;
  std::vector<Color> colors;
  for (std::size_t i = first; i < end; ++i) {
    const UIMesh& part = _draws[i].mesh;
    const int offset = static_cast<int>(batch.positions.size());
    batch.positions.insert(batch.positions.end(), part.positions.begin(), part.positions.end());
    batch.uvs.insert(batch.uvs.end(), part.uvs.begin(), part.uvs.end());
    for (int index : part.triangles) batch.triangles.push_back(offset + index);
    colors.insert(colors.end(), part.positions.size(), _draws[i].graphic->material ? Color::white() : _draws[i].color);
  }
  // Most of the screen stands still from one frame to the next: a slot that
  // gets the same geometry again keeps its uploaded buffers.
  if (mesh.vertices() != batch.positions || mesh.uv() != batch.uvs || mesh.colors() != colors ||
      mesh.GetTriangles(0) != batch.triangles) {
    mesh.Clear();
    mesh.SetVertices(std::move(batch.positions));
    mesh.SetUV(std::move(batch.uvs));
    mesh.SetColors(std::move(colors));
    mesh.SetTriangles(std::move(batch.triangles), 0);
  }
  const Draw& head = _draws[first];
  Material& material = head.graphic->material ? *head.graphic->material : *_material;
  material.SetMainTexture(head.texture);
  // A graphic's own material takes its colour as before; a batch's colours are in its vertices.
  material.SetColor(head.graphic->material ? head.color : Color::white());
  renderer.DrawMesh(mesh, 0, material, worldToClip);
}

}  // namespace engine::ui
