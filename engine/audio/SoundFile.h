#pragma once
// A sound file opened for reading through libsndfile. Opening reads only the
// header, so the length is known before any sample is decoded. libsndfile of
// Debian 12 (1.2) reads WAV, FLAC, Ogg Vorbis, Ogg Opus and MP3, among others.
#include <cstdint>
#include <filesystem>

#include "engine/audio/SampleReader.h"

struct sf_private_tag;

namespace engine {

class SoundFile : public SampleReader {
 public:
  // Throws std::runtime_error naming the file and libsndfile's reason.
  explicit SoundFile(const std::filesystem::path& path);
  ~SoundFile() override;
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  std::int64_t frames() const override { return _frames; }
  int channels() const override { return _channels; }
  int rate() const override { return _rate; }

  std::int64_t Read(float* interleaved, std::int64_t frames) override;
  void Seek(std::int64_t frame) override;

 private:
  [[noreturn]] void Fail(const char* doing) const;

  std::filesystem::path _path;
  sf_private_tag* _file = nullptr;
  std::int64_t _frames = 0;
  std::int64_t _position = 0;
  int _channels = 0;
  int _rate = 0;
};

}  // namespace engine
