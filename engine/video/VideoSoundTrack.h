#pragma once
// The sound track of a video read as a clip's samples, so that the video's
// sound plays through the World's mixer like any clip and its time is the
// clock the pictures follow. Seeks land on the exact frame: decoding starts at
// the key frame before it and drops the samples ahead of it.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/SampleReader.h"
#include "engine/video/VideoFile.h"

namespace engine {

class AudioClip;

class VideoSoundTrack : public SampleReader {
 public:
  // Throws VideoError when the file has no sound track tours use.
  explicit VideoSoundTrack(const std::filesystem::path& path);

  // The clip of a video's sound, or none when it has none tours use, with
  // the reason in `error` ("it has no sound track").
  static std::unique_ptr<AudioClip> ClipOf(const std::filesystem::path& path, std::string& error);

  std::int64_t frames() const override { return _frames; }
  int channels() const override { return _file.info().audioChannels; }
  int rate() const override { return _file.info().audioRate; }
  std::int64_t Read(float* interleaved, std::int64_t frames) override;
  void Seek(std::int64_t frame) override;

 private:
  // Fills _pending from the decoder; false at the end.
  bool Refill();

  VideoFile _file;
  std::int64_t _frames = 0;
  std::int64_t _position = 0;  // the frame the next Read gives
  std::vector<float> _pending; // decoded, not yet read
  std::size_t _pendingOffset = 0;  // in samples
  std::int64_t _pendingFrame = 0;  // the frame of _pending's first sample
};

}  // namespace engine
