/*
 * Reads and writes blocks of pixels as colours, and shrinks or flips whole pictures. Block access
 * checks its bounds before touching memory, then converts between bytes and floats from 0 to 1.
 * Shrinking works out for each axis which source samples lie under each new one and with what
 * weight, then applies the two axes one after the other.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Weights of the source samples under each destination sample when n source
// samples are averaged down to m: destination i covers [i * n / m, (i + 1) * n / m).
struct Span {
  int first;
  std::vector<float> weights;
};

// Going from 5 samples to 2, the scale is 2.5: the first span covers samples 0 to 2 with weights
// 0.4, 0.4 and 0.2, the second covers 2 to 4 with 0.2, 0.4 and 0.4. The weights of a span add up
// to 1, which keeps the brightness. When enlarging by a whole factor, each span lies in one sample
// and simply repeats it.
std::vector<Span> AreaSpans(int sourceCount, int targetCount) {
  std::vector<Span> spans(targetCount);
  const double scale = static_cast<double>(sourceCount) / targetCount;
  for (int i = 0; i < targetCount; ++i) {
    double begin = i * scale, end = (i + 1) * scale;
    int first = static_cast<int>(std::floor(begin));
    // The cap keeps a product rounded slightly above sourceCount from reaching one sample past the
    // end.
    int last = std::min(sourceCount - 1, static_cast<int>(std::ceil(end)) - 1);
    spans[i].first = first;
    for (int s = first; s <= last; ++s) {
      double covered = std::min<double>(end, s + 1) - std::max<double>(begin, s);
      spans[i].weights.push_back(static_cast<float>(covered / scale));
    }
  }
  return spans;
}

// Values outside 0 to 1 are clamped, so brighter colours are cut off. Rounding to the nearest byte
// makes ToFloat followed by ToByte return the same byte.
std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }
float ToFloat(std::uint8_t value) { return value / 255.0f; }

void CheckBlock(const Image& image, int x, int y, int blockWidth, int blockHeight) {
  // An empty block passes, even one that starts right at the upper or right edge.
  if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > image.width ||
      y + blockHeight > image.height)
    throw std::out_of_range("the block at (" + std::to_string(x) + ", " + std::to_string(y) + ") of " +
                            std::to_string(blockWidth) + "x" + std::to_string(blockHeight) +
                            " is outside the texture of " + std::to_string(image.width) + "x" +
                            std::to_string(image.height));
}

}  // namespace

std::vector<Color> ReadBlock(const Image& image, int x, int y, int blockWidth, int blockHeight) {
  CheckBlock(image, x, y, blockWidth, blockHeight);
  std::vector<Color> colors;
  colors.reserve(static_cast<std::size_t>(blockWidth) * blockHeight);
  const int channels = image.channels;
  for (int row = y; row < y + blockHeight; ++row) {
    const std::uint8_t* p = image.Row(row) + static_cast<std::size_t>(x) * channels;
    // RGB pictures have no fourth byte to read, so their colours come back opaque.
    for (int column = 0; column < blockWidth; ++column, p += channels)
      colors.push_back({ToFloat(p[0]), ToFloat(p[1]), ToFloat(p[2]), channels == 4 ? ToFloat(p[3]) : 1.0f});
  }
  return colors;
}

void WriteBlock(Image& image, int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors) {
  CheckBlock(image, x, y, blockWidth, blockHeight);
  // Both checks come before the first write, so a refused call leaves the picture unchanged.
  if (colors.size() != static_cast<std::size_t>(blockWidth) * blockHeight)
    throw std::invalid_argument("a block of " + std::to_string(blockWidth) + "x" + std::to_string(blockHeight) +
                                " needs as many colours, not " + std::to_string(colors.size()));
  const int channels = image.channels;
  const Color* color = colors.data();
  for (int row = y; row < y + blockHeight; ++row) {
    std::uint8_t* p = image.Row(row) + static_cast<std::size_t>(x) * channels;
    for (int column = 0; column < blockWidth; ++column, p += channels, ++color) {
      p[0] = ToByte(color->r);
      p[1] = ToByte(color->g);
      p[2] = ToByte(color->b);
      // The alpha of a colour written to an RGB picture is dropped.
      if (channels == 4) p[3] = ToByte(color->a);
    }
  }
}

Image Resized(const Image& source, int width, int height) {
  const int channels = source.channels;
  // Horizontal pass into floats, then vertical pass into bytes.
  auto columns = AreaSpans(source.width, width);
  // This holds the new width at the old height, in floats on the 0 to 255 scale, so that values
  // are rounded once, at the end, rather than after each pass.
  std::vector<float> wide(static_cast<std::size_t>(width) * source.height * channels, 0.0f);
  for (int y = 0; y < source.height; ++y) {
    const std::uint8_t* row = source.Row(y);
    float* out = wide.data() + static_cast<std::size_t>(y) * width * channels;
    for (int x = 0; x < width; ++x)
      for (std::size_t k = 0; k < columns[x].weights.size(); ++k)
        for (int c = 0; c < channels; ++c)
          out[x * channels + c] += columns[x].weights[k] * row[(columns[x].first + k) * channels + c];
  }
  auto rows = AreaSpans(source.height, height);
  Image result(width, height, channels);
  std::vector<float> sum(static_cast<std::size_t>(width) * channels);
  for (int y = 0; y < height; ++y) {
    // The row of sums is reused, so it must be cleared before the next output row is gathered.
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (std::size_t k = 0; k < rows[y].weights.size(); ++k) {
      const float* in = wide.data() + (rows[y].first + k) * width * channels;
      for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += rows[y].weights[k] * in[i];
    }
    std::uint8_t* out = result.Row(y);
    for (std::size_t i = 0; i < sum.size(); ++i)
      out[i] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[i]), 0L, 255L));
  }
  return result;
}

// 8192x4096 within 4096 becomes 4096x2048. The lower clamp matters for thin pictures: 10000x1
// would round to a height of 0 and is kept at 1. maxSide must be at least 1, or the clamp's bounds
// would cross.
ImageSize FitWithin(ImageSize size, int maxSide) {
  if (size.width <= maxSide && size.height <= maxSide) return size;
  double scale = static_cast<double>(maxSide) / std::max(size.width, size.height);
  return {std::clamp(static_cast<int>(std::lround(size.width * scale)), 1, maxSide),
          std::clamp(static_cast<int>(std::lround(size.height * scale)), 1, maxSide)};
}

std::vector<std::uint8_t> RowsFlipped(const Image& image) {
  std::vector<std::uint8_t> flipped(image.pixels.size());
  // Row 0 lands last: with a height of 3, rows 0, 1 and 2 go to places 2, 1 and 0. The pixel
  // buffer must hold height full rows.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(flipped.data() + image.rowBytes() * (image.height - 1 - y), image.Row(y), image.rowBytes());
  return flipped;
}

}  // namespace engine
