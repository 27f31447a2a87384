/*
 * Reads and writes PNG and JPEG pictures through libpng and TurboJPEG, with rows stored bottom-up
 * as Image keeps them. Decoding tells the format from the leading bytes, reads the header, checks
 * the claimed size and only then allocates pixels and decodes. Failures are thrown as ImageError,
 * while damage that still leaves a picture is reported through an optional warning string. Small
 * owner structs release the library handles on every path, including when an error is thrown.
 */
#include "engine/render/ImageCodec.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

namespace engine {

namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
  // The length test comes first, so input shorter than the prefix is a mismatch and is never read
  // past its end.
  return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

// The content decides, not a file name. Empty input matches neither format and throws.
ImageFileFormat DetectFormat(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kJpegStart[] = {0xFF, 0xD8, 0xFF};
  if (StartsWith(bytes, kPngSignature)) return ImageFileFormat::Png;
  if (StartsWith(bytes, kJpegStart)) return ImageFileFormat::Jpeg;
  throw ImageError("not a PNG or JPEG picture");
}

// Call this before allocating: a few header bytes can claim a huge picture. The 64-bit parameters
// keep width * height from overflowing.
void CheckSize(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0)
    throw ImageError("the picture claims an empty size of " + std::to_string(width) + "x" + std::to_string(height));
  if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
    throw ImageError("the picture claims " + std::to_string(width) + "x" + std::to_string(height) +
                     " pixels, more than the " + std::to_string(kMaxImageSide) + " a side and " +
                     std::to_string(kMaxImagePixels) + " in all that can be decoded");
}

// Owns one TurboJPEG handle; copying is barred because two owners would destroy it twice.
struct TurboJpeg {
  explicit TurboJpeg(tjhandle handle) : handle(handle) {
    if (!handle) throw ImageError("TurboJPEG could not start");
  }
  ~TurboJpeg() { tjDestroy(handle); }
  TurboJpeg(const TurboJpeg&) = delete;
  TurboJpeg& operator=(const TurboJpeg&) = delete;
  // This is the handle's latest message, so read it before making another call on the handle.
  std::string Error() const { return tjGetErrorStr2(handle); }
  tjhandle handle;
};

struct JpegHeader {
  int width = 0, height = 0;
};

// The size is returned as the file claims it; callers that allocate from it must run CheckSize
// themselves.
JpegHeader ReadJpegHeader(const TurboJpeg& jpeg, std::span<const std::uint8_t> bytes) {
  JpegHeader header;
  int subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(jpeg.handle, bytes.data(), bytes.size(), &header.width, &header.height, &subsampling,
                          &colorspace) != 0)
    throw ImageError("corrupt JPEG: " + jpeg.Error());
  return header;
}

bool WithinLimits(std::int64_t width, std::int64_t height) {
  return width <= kMaxImageSide && height <= kMaxImageSide && width * height <= kMaxImagePixels;
}

// The scale the decoder reduces by: the strongest one whose result is still
// at least maxSide on the longer side, then stronger while over the limits.
// Without maxSide nothing is reduced, and the limits refuse what they refuse.
tjscalingfactor ScaleFor(const JpegHeader& header, int maxSide) {
  // Without a target side the picture keeps its full size.
  if (maxSide <= 0) return {1, 1};
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  std::vector<tjscalingfactor> reducing;  // weakest first
  // TurboJPEG also offers enlarging factors; those are left out, while 1/1 stays in.
  for (int i = 0; i < count; ++i)
    if (factors[i].num <= factors[i].denom) reducing.push_back(factors[i]);
  std::sort(reducing.begin(), reducing.end(), [](const tjscalingfactor& a, const tjscalingfactor& b) {
    // Cross-multiplying compares the fractions without rounding: 5/8 comes before 1/2 because 5 *
    // 2 > 1 * 8.
    return a.num * b.denom > b.num * a.denom;
  });
  const int longer = std::max(header.width, header.height);
  tjscalingfactor chosen{1, 1};
  // For 8000x4000 and a maxSide of 3000, 1/2 gives 4000 and 3/8 gives 3000, both still large
  // enough, but 1/4 gives 2000, so 3/8 is chosen. If that were over the limits, the next factor
  // would be taken regardless of maxSide.
  for (const tjscalingfactor& factor : reducing) {
    const bool fitsLimits = WithinLimits(TJSCALED(header.width, chosen), TJSCALED(header.height, chosen));
    const bool stillLarge = TJSCALED(longer, factor) >= maxSide;
    if (stillLarge || !fitsLimits) chosen = factor;
  }
  return chosen;
}

Image DecodeJpeg(std::span<const std::uint8_t> bytes, std::string* warning, int maxSide) {
  TurboJpeg jpeg(tjInitDecompress());
  JpegHeader header = ReadJpegHeader(jpeg, bytes);
  const tjscalingfactor scale = ScaleFor(header, maxSide);
  // The reduced size is checked, so a JPEG too large to decode in full can still load when maxSide
  // lets it shrink.
  CheckSize(TJSCALED(header.width, scale), TJSCALED(header.height, scale));
  Image image(TJSCALED(header.width, scale), TJSCALED(header.height, scale), 4);
  // Rows bottom-up, as textures want them; progressive files with absurd scan
  // counts are refused rather than decoded for minutes.
  int flags = TJFLAG_BOTTOMUP | TJFLAG_LIMITSCANS;
  // The zero pitch means tightly packed rows. JPEG has no alpha, so TurboJPEG fills that channel
  // with 255.
  if (tjDecompress2(jpeg.handle, bytes.data(), bytes.size(), image.pixels.data(), image.width, 0, image.height,
                    TJPF_RGBA, flags) != 0) {
    // A TurboJPEG warning means the decoder carried on past damage, so the picture is kept. The
    // caller's string is left untouched when there is nothing to report.
    if (tjGetErrorCode(jpeg.handle) != TJERR_WARNING) throw ImageError("corrupt JPEG: " + jpeg.Error());
    if (warning) *warning = "damaged JPEG: " + jpeg.Error();
  }
  return image;
}

struct PngReader {
  // libpng expects a zeroed structure with its version set before the first call.
  PngReader() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngReader() { png_image_free(&image); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  // Fills in the width, height and format from the header; none of them mean anything before this
  // call.
  void Begin(std::span<const std::uint8_t> bytes) {
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
      throw ImageError(std::string("corrupt PNG: ") + image.message);
  }
  png_image image;
};

Image DecodePng(std::span<const std::uint8_t> bytes, std::string* warning) {
  PngReader reader;
  reader.Begin(bytes);
  png_image& png = reader.image;
  // This must come before the casts to int and the stride below, which rely on a bounded size.
  CheckSize(png.width, png.height);
  // Setting the format between the header and the pixels makes libpng convert grey, palette and
  // RGB files to RGBA.
  png.format = PNG_FORMAT_RGBA;
  Image image(static_cast<int>(png.width), static_cast<int>(png.height), 4);
  // A negative stride stores the bottom row first.
  const auto stride = -static_cast<png_int_32>(image.rowBytes());
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), stride, nullptr))
    throw ImageError(std::string("corrupt PNG: ") + png.message);
  if ((png.warning_or_error & PNG_IMAGE_WARNING) && warning) *warning = std::string("damaged PNG: ") + png.message;
  return image;
}

// The encoders get a bare pointer, so the byte count must match the size exactly or they would
// read past the pixels.
void CheckEncodable(const Image& image) {
  if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4) ||
      image.pixels.size() != image.rowBytes() * image.height)
    throw ImageError("cannot encode a picture of " + std::to_string(image.width) + "x" +
                     std::to_string(image.height) + " pixels with " + std::to_string(image.channels) + " channels");
}

}  // namespace

// Only the header is read and no pixels are allocated. The size limits are not applied, so a
// picture reported here may still be refused by DecodeImage.
ImageInfo ReadImageInfo(std::span<const std::uint8_t> bytes) {
  if (DetectFormat(bytes) == ImageFileFormat::Jpeg) {
    TurboJpeg jpeg(tjInitDecompress());
    JpegHeader header = ReadJpegHeader(jpeg, bytes);
    return {ImageFileFormat::Jpeg, header.width, header.height, false};
  }
  PngReader reader;
  reader.Begin(bytes);
  return {ImageFileFormat::Png, static_cast<int>(reader.image.width), static_cast<int>(reader.image.height),
          (reader.image.format & PNG_FORMAT_FLAG_ALPHA) != 0};
}

// Returns how many leading bytes reach up to the pixel data, so bytes may be just the start of a
// file. A result of 0 means either that more bytes are needed or that this is not such a picture;
// the two are not told apart.
std::size_t ImageHeaderLength(std::span<const std::uint8_t> bytes) {
  // Both formats store numbers with the high byte first. The loops check that enough bytes remain
  // before calling these.
  const auto big16 = [&](std::size_t at) { return std::size_t{bytes[at]} << 8 | bytes[at + 1]; };
  const auto big32 = [&](std::size_t at) { return big16(at) << 16 | big16(at + 2); };
  if (StartsWith(bytes, kPngSignature)) {
    // Chunks of length, type, data and CRC; the first IDAT's length and type are read too.
    for (std::size_t at = sizeof(kPngSignature); at + 8 <= bytes.size(); at += 12 + big32(at)) {
      // After the 8-byte signature, a 13-byte IHDR chunk takes 12 + 13 = 25 bytes, so an IDAT
      // right behind it starts at 33 and the result is 41.
      if (std::memcmp(&bytes[at + 4], "IDAT", 4) == 0) return at + 8;
      if (big32(at) > bytes.size()) return 0;
    }
    return 0;
  }
  if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return 0;
  // Markers with a length after the start of image, to the start of scan's segment.
  for (std::size_t at = 2; at + 4 <= bytes.size();) {
    if (bytes[at] != 0xFF) return 0;
    if (bytes[at + 1] == 0xFF) {  // fill bytes before a marker
      ++at;
      continue;
    }
    // The stored length counts its own two bytes but not the marker's: a length of 16 moves on by
    // 18. Even a length of 0 advances by 2, so the loop ends.
    const std::size_t end = at + 2 + big16(at + 2);
    // The start of scan's segment must be there in full before its end is reported.
    if (bytes[at + 1] == 0xDA) return end <= bytes.size() ? end : 0;
    at = end;
  }
  return 0;
}

Image DecodeImage(std::span<const std::uint8_t> bytes, std::string* warning, int maxSide) {
  // maxSide acts on JPEG only; a PNG comes back at full size, and shrinking it is left to the
  // caller.
  return DetectFormat(bytes) == ImageFileFormat::Jpeg ? DecodeJpeg(bytes, warning, maxSide) : DecodePng(bytes, warning);
}

// An empty result means no fault was found. Damage that DecodeImage would only warn about counts
// as a fault here too.
std::string FindImageFault(std::span<const std::uint8_t> bytes) {
  try {
    if (DetectFormat(bytes) == ImageFileFormat::Png) {
      std::string warning;
      DecodePng(bytes, &warning);
      return warning;
    }
    TurboJpeg jpeg(tjInitDecompress());
    JpegHeader header = ReadJpegHeader(jpeg, bytes);
    // The full size is checked, not the reduced one, so a JPEG that DecodeImage could load only
    // with a maxSide is reported.
    CheckSize(header.width, header.height);
    const tjscalingfactor eighth{1, 8};
    // An eighth on each side needs a 64th of the memory: 8000x4000 is decoded to 1000x500.
    // TJSCALED rounds up, so a small picture never shrinks to 0.
    const int width = TJSCALED(header.width, eighth), height = TJSCALED(header.height, eighth);
    Image scaled(width, height, 4);
    // A warning (data cut short, a corrupt segment) is a fault here: the
    // full decode would show grey or garbled parts.
    if (tjDecompress2(jpeg.handle, bytes.data(), bytes.size(), scaled.pixels.data(), width, 0, height, TJPF_RGBA,
                      TJFLAG_LIMITSCANS) != 0)
      return (tjGetErrorCode(jpeg.handle) == TJERR_WARNING ? "damaged JPEG: " : "corrupt JPEG: ") + jpeg.Error();
    return {};
  } catch (const ImageError& error) {
    return error.what();
  }
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  // Opening at the end lets tellg give the size, so the buffer is allocated once. An empty file
  // yields an empty vector, which DecodeImage then refuses.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) throw ImageError("cannot open \"" + path.string() + "\"");
  const std::streamoff size = file.tellg();
  if (size < 0) throw ImageError("cannot read \"" + path.string() + "\"");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) throw ImageError("cannot read \"" + path.string() + "\"");
  return bytes;
}

Image LoadImageFile(const std::filesystem::path& path, std::string* warning, int maxSide) {
  return DecodeImage(ReadFileBytes(path), warning, maxSide);
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
  CheckEncodable(image);
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = image.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // One pass into a buffer of the largest possible size: asking for the size
  // first would compress the picture twice, and demos write many screenshots.
  const auto stride = -static_cast<png_int_32>(image.rowBytes());
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  std::vector<std::uint8_t> bytes(size);
  // size goes in as the buffer's capacity and comes out as the bytes written, which the resize
  // below trims to. The negative stride turns the bottom-up rows back into a PNG's top-down order.
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), stride, nullptr))
    throw ImageError(std::string("cannot encode PNG: ") + png.message);
  bytes.resize(size);
  return bytes;
}

void WritePng(const std::filesystem::path& path, const Image& image) {
  // Encoding comes before opening, so a picture that cannot be encoded does not truncate an
  // existing file.
  std::vector<std::uint8_t> bytes = EncodePng(image);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing before the test flushes the last bytes, so a full disk shows up as an error here.
  file.close();
  if (!file) throw ImageError("cannot write \"" + path.string() + "\"");
}

std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality) {
  CheckEncodable(image);
  if (image.channels != 3) throw ImageError("JPEG pictures are encoded from RGB pixels only");
  TurboJpeg jpeg(tjInitCompress());
  // A null buffer tells TurboJPEG to allocate the output itself, so it must be released with
  // tjFree, on failure as well.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (tjCompress2(jpeg.handle, image.pixels.data(), image.width, 0, image.height, TJPF_RGB, &buffer, &size, TJSAMP_420,
                  quality, TJFLAG_BOTTOMUP) != 0) {
    tjFree(buffer);
    throw ImageError("cannot encode JPEG: " + jpeg.Error());
  }
  // Copied so that the caller gets an ordinary vector and the library's buffer can be freed here.
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  tjFree(buffer);
  return bytes;
}

}  // namespace engine
