/*
 * Turns the cameras and mesh renderers of a World into OpenGL ES draws, driven by two frame hooks
 * that the constructor adds and the destructor removes. DrawFrame forgets the cached GL state,
 * sorts the cameras and runs DrawCamera for each; DrawCamera, like an overlay that wants a mesh
 * drawn, goes through DrawMesh, which picks the program, sets culling and blending, binds the
 * material's values and issues the draw. The cached cull, blend, winding and shader fields skip GL
 * calls that would change nothing, so code that alters such state directly must also reset the
 * matching field.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Window.h"
#include "engine/render/BackdropBlur.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

GpuName SolidTexture(GLenum target, std::uint8_t value) {
  GpuName name;
  glGenTextures(1, &name.id);
  name.generation = GraphicsDevice::generation();
  glBindTexture(target, name.id);
  const std::uint8_t pixel[4] = {value, value, value, 255};
  if (target == GL_TEXTURE_CUBE_MAP) {
    // A cube map is complete only when all six faces exist with the same size; the face targets
    // are consecutive enum values.
    for (int face = 0; face < 6; ++face)
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  } else {
    glTexImage2D(target, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  }
  // GL's default minifying filter expects mipmaps; with the single level uploaded here the texture
  // would be incomplete and would not show its colour.
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return name;
}

void DeleteTexture(GpuName& name) {
  if (name.alive()) glDeleteTextures(1, &name.id);
}

}  // namespace

Renderer::Renderer(World& world, Window& window)
    : _world(world), _window(window), _loader(TextureLoader::Of(world)) {
  // Checked before the first GL call, since creating the textures below needs a current context.
  if (!GraphicsDevice::available()) throw GraphicsUnavailable("Renderer : no OpenGL ES context is current");
  // Textures not set show white (as an untextured material does); textures
  // still loading show black.
  _white = SolidTexture(GL_TEXTURE_2D, 255);
  _black = SolidTexture(GL_TEXTURE_2D, 0);
  _blackCube = SolidTexture(GL_TEXTURE_CUBE_MAP, 0);
  // Up to 16 cameras, the per-frame copy in DrawFrame needs no allocation.
  _sortedCameras.reserve(16);
  Screen::Of(world).SetSize(window.width(), window.height());
  // A window resized between frames resizes the screen before anything of
  // the frame reads it, so every layout follows in the same frame.
  _sizeHook = world.AddFrameHook(FramePhase::Input, [this] { FollowWindowSize(); });
  _hook = world.AddFrameHook(FramePhase::Render, [this] {
    DrawFrame();
    _window.Present();
  });
}

Renderer::~Renderer() {
  // Both hooks capture this, so they must be gone before the members they use are.
  _world.RemoveFrameHook(_hook);
  _world.RemoveFrameHook(_sizeHook);
  DeleteTexture(_white);
  DeleteTexture(_black);
  DeleteTexture(_blackCube);
}

Renderer::OverlayId Renderer::AddOverlay(std::function<void(Renderer&)> overlay) {
  // Ids count up from 1 and are not reused, so removing an id a second time finds nothing and does
  // no harm.
  _overlays.push_back({_nextOverlay, std::move(overlay)});
  return _nextOverlay++;
}

void Renderer::RemoveOverlay(OverlayId id) {
  std::erase_if(_overlays, [&](const Overlay& overlay) { return overlay.id == id; });
}

void Renderer::FollowWindowSize() { Screen::Of(_world).SetSize(_window.width(), _window.height()); }

void Renderer::DrawFrame() {
  const int width = _window.width(), height = _window.height();
  // Repeated here because SaveScreenshot and outside callers reach DrawFrame without the Input
  // hook; with an unchanged size it does nothing.
  FollowWindowSize();
  _drawCalls = 0;
  // Other code may have touched GL since the last frame. -1 equals neither 0 nor 1, so the first
  // setter call of the frame really reaches GL.
  _cullState = _blendState = _frontFaceState = -1;
  _usedShader = nullptr;
  glBindFramebuffer(GL_FRAMEBUFFER, _window.framebuffer());
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);

  // By depth, keeping the enable order among equals; insertion sort allocates nothing.
  const auto& cameras = RenderScene::Of(_world).cameras;
  _sortedCameras.assign(cameras.begin(), cameras.end());
  // The strict comparison stops at equal depths: A(1), B(0), C(0) becomes B, A, C and then B, C,
  // A, with B still ahead of C.
  for (std::size_t i = 1; i < _sortedCameras.size(); ++i)
    for (std::size_t j = i; j > 0 && _sortedCameras[j - 1]->depth() > _sortedCameras[j]->depth(); --j)
      std::swap(_sortedCameras[j - 1], _sortedCameras[j]);
  // A first camera that clears the whole screen itself makes the frame's own
  // clear a second pass over every pixel.
  if (_sortedCameras.empty() || !ClearsWholeScreen(*_sortedCameras.front(), width, height)) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glCullFace(GL_BACK);
  for (Camera* camera : _sortedCameras) DrawCamera(*camera);

  // The last camera may have left its own smaller viewport and a mirrored winding behind; overlays
  // start from the whole screen and the normal winding.
  glViewport(0, 0, width, height);
  SetMirrored(false);
  for (std::size_t i = 0; i < _overlays.size(); ++i) _world.Guarded("Renderer overlay", [&] { _overlays[i].draw(*this); });
  // The index buffer binding belongs to the bound vertex array, so leaving a mesh's array bound
  // would let later buffer binds change that mesh.
  glBindVertexArray(0);
}

// Rounds the edges and takes the size from their difference, so cameras sharing an edge neither
// overlap nor leave a gap. With x 100.4 and xMax 200.8 the area starts at 100 and is 101 wide; a
// neighbour starting at 200.8 begins at 201.
Renderer::CameraPixels Renderer::PixelsOf(const Camera& camera) {
  const Rect area = camera.pixelRect();
  const int x = static_cast<int>(std::lround(area.x)), y = static_cast<int>(std::lround(area.y));
  return {x, y, static_cast<int>(std::lround(area.xMax())) - x, static_cast<int>(std::lround(area.yMax())) - y};
}

bool Renderer::ClearsWholeScreen(const Camera& camera, int width, int height) {
  const CameraPixels area = PixelsOf(camera);
  // Depth and Nothing leave old colours standing, so only SolidColor counts. On a 1280 x 720
  // screen an area 640 wide fails, as 0 + 640 < 1280.
  return camera.clearFlags() == CameraClearFlags::SolidColor && area.x <= 0 && area.y <= 0 && area.x + area.width >= width &&
         area.y + area.height >= height;
}

void Renderer::DrawCamera(Camera& camera) {
  const auto [x, y, width, height] = PixelsOf(camera);
  if (width <= 0 || height <= 0) return;
  glViewport(x, y, width, height);
  // glClear ignores the viewport but respects the scissor box, which keeps this camera's clear off
  // the pixels of the others.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
  // A depth clear writes nothing while the depth mask is off, as a blended draw leaves it. Forcing
  // it on makes the cached blend state untrue, hence the reset.
  glDepthMask(GL_TRUE);
  _blendState = -1;
  switch (camera.clearFlags()) {
    case CameraClearFlags::SolidColor: {
      const Color& background = camera.backgroundColor();
      glClearColor(background.r, background.g, background.b, background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  const Matrix4 worldToClip = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const unsigned mask = static_cast<unsigned>(camera.cullingMask());
  for (MeshRenderer* renderer : RenderScene::Of(_world).renderers) {
    const int layer = renderer->gameObject().layer();
    // The range is tested first because shifting by a negative count or by 32 or more is
    // undefined. A mask of 33 has bits 0 and 5 set, so it shows layers 0 and 5.
    if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
    const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->mesh() : nullptr;
    if (!mesh) continue;
    const auto& materials = renderer->sharedMaterials();
    // Sub-meshes without a material slot are not drawn: 3 sub-meshes with 2 materials draw only 0
    // and 1. An empty slot skips just its own sub-mesh.
    const int count = std::min(mesh->subMeshCount(), static_cast<int>(materials.size()));
    if (count == 0) continue;
    const Matrix4 objectToWorld = renderer->transform().localToWorldMatrix();
    // A negative determinant means the placement mirrors: a scale of (-1, 1, 1) gives -1.
    // Translation plays no part, so the 3 x 3 part is enough.
    SetMirrored(glm::determinant(glm::mat3(objectToWorld)) < 0);
    const Matrix4 objectToClip = worldToClip * objectToWorld;
    for (int i = 0; i < count; ++i)
      if (Material* material = materials[i].get()) DrawMesh(*mesh, i, *material, objectToClip);
  }
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::ClearArea(int x, int y, int width, int height, const Color& color) {
  if (width <= 0 || height <= 0) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
  glDepthMask(GL_TRUE);
  _blendState = -1;  // the depth mask no longer matches the blending last set
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::DrawMesh(Mesh& mesh, int subMesh, Material& material, const Matrix4& objectToClip) {
  Shader* shader = material.shader();
  if (!shader || subMesh < 0 || subMesh >= mesh.subMeshCount()) return;
  // Runs before the material's textures are bound, because it stores the blurred picture in the
  // material for BindTextures to pick up.
  if (shader->backdrop() && !PrepareBackdrop(material)) return;
  // Draws in a row often share a shader (the UI's): its program stays in use.
  if (shader != _usedShader) {
    if (!shader->Use()) return;
    // Set only after Use succeeds, so a shader that failed is not taken for the current one.
    _usedShader = shader;
  }
  if (!mesh.Bind()) return;
  const Mesh::Range range = mesh.subMeshRange(subMesh);
  if (range.count == 0) return;
  SetCulling(shader->cull() == CullMode::Back);
  SetBlending(shader->blend());
  glUniformMatrix4fv(shader->objectToClipLocation(), 1, GL_FALSE, &objectToClip[0][0]);
  BindTextures(material);
  // The last argument is a byte offset into the bound index buffer, not a pointer: a range
  // starting at index 36 begins at byte 144.
  glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.first) * sizeof(std::uint32_t)));
  ++_drawCalls;
}

bool Renderer::PrepareBackdrop(Material& material) {
  // Dereferenced without a check: the shader must have a backdrop, which DrawMesh tests before
  // calling.
  const ShaderSource::Backdrop& backdrop = *material.shader()->backdrop();
  const float radius = material.GetFloat(backdrop.radius);
  if (radius <= 0) return false;  // nothing to blur: the picture beneath shows as it is
  if (!_backdrop) _backdrop = std::make_unique<BackdropBlur>();
  material.SetTexture(backdrop.texture, &_backdrop->Blur(*this, radius));
  return true;
}

void Renderer::BindTextures(Material& material) {
  Shader& shader = *material.shader();
  const auto& properties = shader.properties();
  for (std::size_t i = 0; i < properties.size(); ++i) {
    const ShaderProperty& property = properties[i];
    switch (property.type) {
      case ShaderPropertyType::Texture2D:
      case ShaderPropertyType::Cubemap: {
        const bool cube = property.type == ShaderPropertyType::Cubemap;
        const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        // The unit first: an upload on the way binds the texture to it.
        glActiveTexture(GL_TEXTURE0 + shader.textureUnit(i));
        Texture* texture = material.GetTexture(property.name);
        // A texture of the wrong kind for the property counts as not ready: its id stays 0 and the
        // black fallback is bound, so each sampler gets a texture of its own target.
        unsigned id = texture && texture->glTarget() == target ? texture->PrepareForDraw(_loader) : 0;
        if (!id) id = FallbackTexture(cube ? Fallback::BlackCube : texture ? Fallback::Black : Fallback::White);
        glBindTexture(target, id);
        break;
      }
      case ShaderPropertyType::Float:
        glUniform1f(shader.location(i), material.GetFloat(property.name));
        break;
      case ShaderPropertyType::Color: {
        const Color color = material.GetColor(property.name);
        glUniform4f(shader.location(i), color.r, color.g, color.b, color.a);
        break;
      }
    }
  }
}

unsigned Renderer::FallbackTexture(Fallback which) const {
  switch (which) {
    case Fallback::White:
      return _white.id;
    case Fallback::Black:
      return _black.id;
    case Fallback::BlackCube:
      return _blackCube.id;
  }
  return 0;
}

// The cache holds 0 or 1 once set, and -1 while unknown.
void Renderer::SetCulling(bool cull) {
  if (_cullState == static_cast<int>(cull)) return;
  cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
  _cullState = cull;
}

void Renderer::SetMirrored(bool mirrored) {
  // Clockwise as the camera sees it is a front face; a mirroring placement
  // turns the winding over on the screen, and the mesh must look the same.
  if (_frontFaceState == static_cast<int>(mirrored)) return;
  glFrontFace(mirrored ? GL_CCW : GL_CW);
  _frontFaceState = mirrored;
}

void Renderer::SetBlending(bool blend) {
  if (_blendState == static_cast<int>(blend)) return;
  if (blend) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  // Blended surfaces still test depth but do not write it, so they do not hide what is drawn
  // behind them later.
  glDepthMask(blend ? GL_FALSE : GL_TRUE);
  _blendState = blend;
}

Image Renderer::ReadPixels(int x, int y, int width, int height) const {
  Image rgba(width, height, 4);
  glBindFramebuffer(GL_FRAMEBUFFER, _window.framebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Reads four channels because GL ES guarantees RGBA with unsigned bytes for such a framebuffer;
  // the copy below then drops every fourth byte, moving pixel 2 from byte 8 to byte 6.
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.pixels.data());
  // The frame's alpha says nothing to a viewer of the picture.
  Image rgb(width, height, 3);
  for (std::size_t i = 0, pixels = static_cast<std::size_t>(width) * height; i < pixels; ++i)
    std::copy_n(&rgba.pixels[i * 4], 3, &rgb.pixels[i * 3]);
  return rgb;
}

Color Renderer::ReadPixel(int x, int y) const {
  std::uint8_t pixel[4] = {};
  glBindFramebuffer(GL_FRAMEBUFFER, _window.framebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  // Maps bytes to the range 0 to 1, so 51 becomes 0.2.
  return {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f};
}

void Renderer::SaveScreenshot(const std::filesystem::path& path) {
  // Draws afresh, without presenting, so that the pixels read next belong to this frame.
  DrawFrame();
  WritePng(path, ReadPixels(0, 0, _window.width(), _window.height()));
}

}  // namespace engine
