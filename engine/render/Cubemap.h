#pragma once
// Six square pictures around a point, sampled by direction. Each face is the
// picture seen from the centre looking along its axis: the four side faces
// upright, the top face as seen looking up from a view facing +z (its upper
// edge towards -z), the bottom face as seen looking down from that view (its
// upper edge towards +z); pixel (0, 0) at each picture's bottom-left.
// Made at run time, it keeps its pixels on the CPU; Apply sends edits to the
// GPU at the next draw.
#include <array>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CubemapFace { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

class Cubemap : public Texture {
 public:
  // Transparent black faces of size x size pixels.
  explicit Cubemap(int size, TextureFormat format = TextureFormat::RGBA32);
  ~Cubemap() override;

  int width() const override { return _size; }
  int height() const override { return _size; }
  TextureFormat format() const { return _format; }

  Color GetPixel(CubemapFace face, int x, int y) const;
  std::vector<Color> GetPixels(CubemapFace face) const;
  void SetPixel(CubemapFace face, int x, int y, const Color& color);
  void SetPixels(std::span<const Color> colors, CubemapFace face);
  const Image& faceImage(CubemapFace face) const { return _faces[Index(face)]; }
  // Replaces a face; it must be size x size in the cubemap's format.
  void SetFaceImage(CubemapFace face, Image pixels);
  void Apply() { _pendingUpload = true; }

  bool isResident() const { return _gpu.alive(); }
  bool Upload();
  unsigned PrepareForDraw(TextureLoader& loader) override;
  unsigned glTarget() const override;

 private:
  static int Index(CubemapFace face) { return static_cast<int>(face); }

  int _size;
  TextureFormat _format;
  std::array<Image, 6> _faces;
  GpuName _gpu;
  bool _pendingUpload = true;
};

}  // namespace engine
