#pragma once
// Where a file clip's samples come from: a sound file, or the sound track of a
// video. Opening reads only what gives the format and length; reads go on
// from the read position, which a seek moves.
#include <cstdint>

namespace engine {

class SampleReader {
 public:
  virtual ~SampleReader() = default;

  virtual std::int64_t frames() const = 0;
  virtual int channels() const = 0;
  virtual int rate() const = 0;

  // Reads up to `frames` frames, interleaved by channel; fewer only at the end
  // of the data. Throws std::runtime_error when the data is corrupt.
  virtual std::int64_t Read(float* interleaved, std::int64_t frames) = 0;
  // Moves the read position to a frame, if it is not there already.
  virtual void Seek(std::int64_t frame) = 0;
};

}  // namespace engine
