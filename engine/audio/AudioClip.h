#pragma once
// A piece of sound: a file of the tour (WAV, FLAC, Ogg Vorbis, Ogg Opus, MP3)
// or samples made in memory. A file clip reads only its header when made, so
// its length is known at once; its samples are decoded on the World's decode
// thread when an audio source first plays it, whole, or streamed chunk by
// chunk when it is longer than AudioSettings::streamAboveSeconds.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Media.h"

namespace engine {

class ClipData;
class SampleReader;

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip : public Media {
 public:
  // Named after the file's stem; path() and file() name the file (empty for
  // samples made in memory). Throws std::runtime_error when the file
  // cannot be opened as audio ("AudioClip : Cannot open "<path>": <reason>").
  explicit AudioClip(const std::filesystem::path& path);
  // Samples interleaved by channel, -1 to 1. Throws std::invalid_argument for
  // a channel count below 1, a frequency below 1, or a sample count that is
  // not a whole number of frames.
  AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);
  // Samples read through readers that `open` makes (the sound track of a
  // video), streamed or decoded whole as a file clip's. Opens one reader at
  // once for the format and length; what it throws goes to the caller.
  AudioClip(std::string name, const std::filesystem::path& file, std::function<std::unique_ptr<SampleReader>()> open);
  ~AudioClip() override;

  // Seconds.
  float length() const;
  // Frames (samples per channel).
  std::int64_t samples() const;
  int channels() const;
  // Samples per second.
  int frequency() const;

  AudioDataLoadState loadState() const;
  // Frees the decoded samples of a file clip; played again, it decodes again.
  // Samples made in memory have nowhere to come back from and stay.
  void UnloadAudioData();
  // Also frees samples decoded by playing, which Media::Load did not bring.
  void Release() override;

  // Shared with the voices that play the clip and the decode thread.
  const std::shared_ptr<ClipData>& data() const { return _data; }

 private:
  std::shared_ptr<ClipData> _data;
};

}  // namespace engine
