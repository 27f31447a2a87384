#pragma once
// Decodes a video's pictures on a worker thread, a few frames ahead of the
// player, and hands the main thread the picture for a given time. Frames go
// back to the decoder once shown, so a video of any length plays in the same
// few buffers.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/video/VideoFile.h"

namespace engine {

class VideoDecoder {
 public:
  static constexpr std::size_t kFramesAhead = 3;

  // Opens the file on the calling thread (throws VideoError), then decodes on its own.
  explicit VideoDecoder(const std::filesystem::path& path);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  const VideoInfo& info() const { return _info; }

  // The last picture at or before `time`, skipping those before it; null when
  // the picture shown so far is still the one. With `wait`, waits until the
  // decoder has gone past `time` (or ended), so the answer is the same on
  // every machine; without, takes what is decoded.
  std::unique_ptr<VideoFrame> Take(double time, bool wait);
  // Gives a shown frame's buffers back.
  void Recycle(std::unique_ptr<VideoFrame> frame);
  // Starts over at `time`: the first picture Take gives is the one at `time`.
  void Seek(double time);
  // No picture is left to come after the ones queued.
  bool ended() const;
  // Set when decoding failed; the track ended there.
  std::string error() const;

 private:
  void Run();
  // Decodes the next picture into a free buffer; false at the end or on failure.
  bool DecodeOne(std::unique_lock<std::mutex>& lock);

  VideoFile _file;
  VideoInfo _info;
  mutable std::mutex _mutex;
  std::condition_variable _wake;     // for the worker: room in the queue, a seek, stopping
  std::condition_variable _decoded;  // for the main thread: a frame, the end
  std::deque<std::unique_ptr<VideoFrame>> _queue;
  std::vector<std::unique_ptr<VideoFrame>> _free;
  bool _ended = false;
  bool _stopping = false;
  double _seekTo = -1;     // asked for, not yet done by the worker
  double _dropBefore = 0;  // pictures over before this time, after a seek, are not wanted
  bool _fresh = true;      // nothing taken since the start or the last seek
  std::uint64_t _generation = 0;
  std::string _error;
  std::thread _thread;
};

}  // namespace engine
