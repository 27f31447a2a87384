#pragma once
// One plane of a video picture (its brightness, or one of its two colour
// planes) as a one-channel texture, replaced whole by each new picture. The
// player's shader turns the three planes into colours on the GPU.
#include <cstdint>
#include <vector>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"

namespace engine {

class VideoTexture : public Texture {
 public:
  explicit VideoTexture(std::string name) : Texture(std::move(name)) {}
  ~VideoTexture() override;

  int width() const override { return _width; }
  int height() const override { return _height; }
  bool isLoaded() const override { return !_pixels.empty(); }

  // Takes the plane's packed rows (top-down) and gives back the buffer of the
  // plane before, for the decoder to fill again.
  void Swap(std::vector<std::uint8_t>& pixels, int width, int height);
  void Release() override;
  // The plane as last given, rows top-down.
  const std::vector<std::uint8_t>& pixels() const { return _pixels; }

  unsigned PrepareForDraw(TextureLoader& loader) override;
  unsigned glTarget() const override;

 private:
  std::vector<std::uint8_t> _pixels;
  int _width = 0;
  int _height = 0;
  GpuName _gpu;
  bool _changed = false;
  int _gpuWidth = 0;
  int _gpuHeight = 0;
};

}  // namespace engine
