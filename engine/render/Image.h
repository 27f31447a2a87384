#pragma once
// Pixels on the CPU: 8-bit RGB or RGBA, rows from the bottom of the picture
// up, as textures address them ((0, 0) at the bottom-left).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct Image {
  Image() = default;
  Image(int width, int height, int channels)
      : width(width), height(height), channels(channels),
        pixels(static_cast<std::size_t>(width) * height * channels) {}

  std::size_t rowBytes() const { return static_cast<std::size_t>(width) * channels; }
  std::uint8_t* Row(int y) { return pixels.data() + rowBytes() * y; }
  const std::uint8_t* Row(int y) const { return pixels.data() + rowBytes() * y; }
  bool empty() const { return pixels.empty(); }

  int width = 0;
  int height = 0;
  int channels = 0;  // 3 (RGB) or 4 (RGBA)
  std::vector<std::uint8_t> pixels;
};

// Colour access to a block of pixels, row by row from its bottom-left. A block
// reaching outside the picture throws std::out_of_range; a colour count that
// does not fill the block throws std::invalid_argument.
std::vector<Color> ReadBlock(const Image& image, int x, int y, int blockWidth, int blockHeight);
void WriteBlock(Image& image, int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);

// The picture resampled to the given size by averaging the source area under
// each new pixel (meant for shrinking).
Image Resized(const Image& source, int width, int height);

// The size that fits within maxSide on both axes keeping the aspect ratio;
// the size itself when it already fits.
struct ImageSize {
  int width, height;
  bool operator==(const ImageSize&) const = default;
};
ImageSize FitWithin(ImageSize size, int maxSide);

// The same rows in the opposite order (top to bottom for files and GL faces
// that expect it).
std::vector<std::uint8_t> RowsFlipped(const Image& image);

}  // namespace engine
