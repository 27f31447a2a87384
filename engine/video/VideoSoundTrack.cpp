/*
 * Turns the decoder's uneven blocks into a steady run of samples. Refill keeps one block in
 * _pending, and Read drops what lies before _position and copies out the rest. Positions count
 * frames across all channels, while _pendingOffset counts single floats.
 */
#include "engine/video/VideoSoundTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace engine {

VideoSoundTrack::VideoSoundTrack(const std::filesystem::path& path) : _file(path, VideoFile::Track::Sound) {
  _frames = static_cast<std::int64_t>(std::floor(_file.info().duration * _file.info().audioRate));
}

std::unique_ptr<AudioClip> VideoSoundTrack::ClipOf(const std::filesystem::path& path, std::string& error) {
  try {
    // The lambda holds its own copy of the path, so it can make a reader after this call returns.
    return std::make_unique<AudioClip>(path.stem().string() + " (sound)", path,
                                       [path]() -> std::unique_ptr<SampleReader> {
                                         return std::make_unique<VideoSoundTrack>(path);
                                       });
  } catch (const VideoError& failure) {
    error = failure.reason();
    return nullptr;
  }
}

bool VideoSoundTrack::Refill() {
  double time = 0;
  std::vector<float> samples;
  if (!_file.NextSamples(samples, time)) return false;
  _pending = std::move(samples);
  _pendingOffset = 0;
  // Frames follow on from the last ones, unless the track says they start later (a gap) or earlier (after a seek).
  const auto stamped = static_cast<std::int64_t>(std::llround(time * rate()));
  // The tolerance is 20 ms, or 960 frames at 48000 Hz: a stamp 30 frames off counts as rounding.
  if (std::llabs(stamped - _pendingFrame) > rate() / 50) _pendingFrame = stamped;
  return true;
}

// Gives fewer frames than asked only when the track ends. An empty block just leads to another
// Refill.
std::int64_t VideoSoundTrack::Read(float* interleaved, std::int64_t frames) {
  const auto perFrame = static_cast<std::size_t>(channels());
  std::int64_t done = 0;
  while (done < frames) {
    const auto available = static_cast<std::int64_t>((_pending.size() - _pendingOffset) / perFrame);
    if (available == 0) {
      if (!Refill()) break;
      continue;
    }
    // Samples before the read position (after a seek to a later key frame) are left out.
    if (_pendingFrame < _position) {
      // With _position 1000 and a block of 1024 frames starting at 600, 400 are skipped and 624
      // remain.
      const std::int64_t skip = std::min(available, _position - _pendingFrame);
      _pendingOffset += static_cast<std::size_t>(skip) * perFrame;
      _pendingFrame += skip;
      continue;
    }
    const std::int64_t count = std::min(available, frames - done);
    std::memcpy(interleaved + static_cast<std::size_t>(done) * perFrame, _pending.data() + _pendingOffset,
                static_cast<std::size_t>(count) * perFrame * sizeof(float));
    _pendingOffset += static_cast<std::size_t>(count) * perFrame;
    _pendingFrame += count;
    _position += count;
    done += count;
  }
  return done;
}

void VideoSoundTrack::Seek(std::int64_t frame) {
  // Already there: the decoded block is kept, and reading goes on without a restart.
  if (frame == _position) return;
  _file.Seek(static_cast<double>(frame) / rate());
  _pending.clear();
  _pendingOffset = 0;
  _pendingFrame = -1;  // the next samples bring their own time
  _position = frame;
}

}  // namespace engine
