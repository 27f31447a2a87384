#pragma once
// Draws a World into a window each frame, in the World's Render phase: every
// enabled camera from the lowest depth to the highest (each clearing as it
// says, drawing the mesh renderers on the layers of its culling mask, sub-mesh
// i with material i, back faces culled), then the overlays (user-interface
// canvases), then presents the frame. Nothing is allocated per frame once
// meshes, textures and shaders are on the GPU.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/scene/World.h"

namespace engine {

class BackdropBlur;
class Camera;
class Shader;
class Material;
class Mesh;
class TextureLoader;
class Window;

class Renderer {
 public:
  // Attaches to the world's Render phase; the window must outlive it.
  Renderer(World& world, Window& window);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the scene as it is now into the back buffer, without presenting.
  void DrawFrame();

  // Overlays draw after every camera, in the order added, over the whole screen.
  using OverlayId = std::uint64_t;
  OverlayId AddOverlay(std::function<void(Renderer&)> overlay);
  void RemoveOverlay(OverlayId id);

  // Clears colour and depth within the rectangle (pixels from the
  // bottom-left), for an overlay that fills a part of the screen itself.
  void ClearArea(int x, int y, int width, int height, const Color& color);

  // Draws one sub-mesh with a material (for overlays and custom passes).
  void DrawMesh(Mesh& mesh, int subMesh, Material& material, const Matrix4& objectToClip);

  // Reads the frame last drawn (valid until the next frame is presented; a
  // headless window never loses it). Rows from the bottom up.
  Image ReadPixels(int x, int y, int width, int height) const;
  Color ReadPixel(int x, int y) const;
  // Draws the scene as it is now and writes it to a PNG file; throws
  // ImageError when the file cannot be written.
  void SaveScreenshot(const std::filesystem::path& path);

  int drawCalls() const { return _drawCalls; }

 private:
  enum class Fallback { White, Black, BlackCube };

  void FollowWindowSize();
  // The whole pixels a camera draws to, as its viewport and scissor box take them.
  struct CameraPixels {
    int x, y, width, height;
  };
  static CameraPixels PixelsOf(const Camera& camera);
  // Whether a camera's own clear covers every pixel of a width x height screen.
  static bool ClearsWholeScreen(const Camera& camera, int width, int height);
  void DrawCamera(Camera& camera);
  // For a shader with a backdrop: blurs the picture so far into its
  // texture; false when there is nothing to draw (no radius).
  bool PrepareBackdrop(Material& material);
  void BindTextures(Material& material);
  void SetCulling(bool cull);
  void SetBlending(bool blend);
  void SetMirrored(bool mirrored);
  unsigned FallbackTexture(Fallback which) const;

  World& _world;
  Window& _window;
  TextureLoader& _loader;
  World::HookId _hook, _sizeHook;
  std::vector<Camera*> _sortedCameras;
  struct Overlay {
    OverlayId id;
    std::function<void(Renderer&)> draw;
  };
  std::vector<Overlay> _overlays;
  OverlayId _nextOverlay = 1;
  GpuName _white, _black, _blackCube;
  std::unique_ptr<BackdropBlur> _backdrop;  // made for the first frosted draw
  int _drawCalls = 0;
  int _cullState = -1;   // unknown
  int _blendState = -1;  // unknown
  int _frontFaceState = -1;  // unknown
  Shader* _usedShader = nullptr;  // the program last put in use this frame; only DrawMesh changes it
};

}  // namespace engine
