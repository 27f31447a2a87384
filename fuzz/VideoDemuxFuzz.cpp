// libFuzzer target for video files: the bytes are opened as the player opens
// a clip (container, tracks, codecs, size), then a few pictures and a few
// blocks of sound are decoded. Any bytes must end in a VideoError or in
// pictures and samples, never crash, hang or over-allocate.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/video/VideoFile.h"

namespace {
constexpr int kPictures = 4;
constexpr int kSoundBlocks = 8;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    engine::VideoFile pictures(bytes, "fuzz.mp4", engine::VideoFile::Track::Picture);
    engine::VideoFrame frame;
    for (int i = 0; i < kPictures && pictures.NextPicture(frame); ++i) {
    }
    pictures.Seek(0);
    pictures.NextPicture(frame);
  } catch (const engine::VideoError&) {
  }
  try {
    engine::VideoFile sound(bytes, "fuzz.mp4", engine::VideoFile::Track::Sound);
    std::vector<float> samples;
    double time = 0;
    for (int i = 0; i < kSoundBlocks && sound.NextSamples(samples, time); ++i) {
    }
  } catch (const engine::VideoError&) {
  }
  return 0;
}
