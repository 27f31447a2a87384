// libFuzzer target for picture files: the header is read, and a picture
// small enough to decode quickly is checked as validate checks it. Any bytes
// must end in an ImageError or a fault text, never crash or over-allocate.
#include <cstdint>
#include <span>

#include "engine/render/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  try {
    const engine::ImageInfo info = engine::ReadImageInfo(bytes);
    // Larger claims are refused or decode for long; the header is what is fuzzed.
    if (std::int64_t{info.width} * info.height <= 1 << 20) engine::FindImageFault(bytes);
  } catch (const engine::ImageError&) {
  }
  return 0;
}
