#pragma once
// Reading and writing pictures: JPEG through TurboJPEG, PNG through libpng.
// Sizes are checked from the header before any pixel memory is taken, so a
// file claiming absurd dimensions is refused cheaply. Safe to call from any
// thread.
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// A picture that cannot be read or written; the message says why.
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ImageFileFormat { Png, Jpeg };

struct ImageInfo {
  ImageFileFormat format;
  int width;
  int height;
  bool hasAlpha;
};

// The largest pictures accepted: 32768 pixels a side, 2^27 pixels in all
// (a 16384 x 8192 equirectangular panorama).
inline constexpr int kMaxImageSide = 32768;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 27;

// Format and size from the header alone.
ImageInfo ReadImageInfo(std::span<const std::uint8_t> bytes);
// How many of the first bytes ReadImageInfo reads (a JPEG's markers up to its
// scan, a PNG's chunks up to its first data chunk); 0 when the picture is not
// a PNG or JPEG or is cut short before that.
std::size_t ImageHeaderLength(std::span<const std::uint8_t> bytes);
// The whole picture as RGBA, opaque where the file has no alpha: four bytes a
// pixel is the GPU's fast upload path. A recoverable fault (a JPEG cut short) still gives a picture and
// describes the fault in warning, when given.
// With maxSide, a JPEG larger than that decodes scaled down (by 1/2, 1/4 or
// 1/8 ...) to the smallest size still at least maxSide on its longer side,
// and the size limits above apply to the scaled size (further reduced to meet
// them): a picture too large to decode whole still decodes, for the caller to
// shrink the rest of the way.
Image DecodeImage(std::span<const std::uint8_t> bytes, std::string* warning = nullptr, int maxSide = 0);

// What is wrong with the picture's data (cut short, corrupt), or an empty
// string. A JPEG is decoded at an eighth of its size a side, which reads all
// of its data in a fraction of the memory; a PNG is decoded whole.
std::string FindImageFault(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);
Image LoadImageFile(const std::filesystem::path& path, std::string* warning = nullptr, int maxSide = 0);

std::vector<std::uint8_t> EncodePng(const Image& image);
void WritePng(const std::filesystem::path& path, const Image& image);
// Baseline JPEG, 4:2:0, for generated test and demo pictures; RGB only.
std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality = 90);

}  // namespace engine
