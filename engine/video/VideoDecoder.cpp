/*
 * Runs a worker thread that decodes pictures into a short queue, from which Take picks the one
 * due. Buffers go from the free list through the decoder and the queue to the caller, and come
 * back by Recycle. One mutex guards the queue, the free list and the flags, but is released while
 * the file is read. Seek raises a generation number, by which the worker recognises work begun
 * before it.
 */
#include "engine/video/VideoDecoder.h"

#include <utility>

namespace engine {

namespace {
constexpr double kSlack = 1e-6;  // frame times are rounded from the stream's time base
}

// _thread is declared last, so the worker starts only when the members it uses exist.
VideoDecoder::VideoDecoder(const std::filesystem::path& path)
    : _file(path, VideoFile::Track::Picture), _info(_file.info()), _thread([this] { Run(); }) {}

VideoDecoder::~VideoDecoder() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  _thread.join();
}

void VideoDecoder::Run() {
  std::unique_lock lock(_mutex);
  while (!_stopping) {
    if (_seekTo >= 0) {
      const double to = std::exchange(_seekTo, -1.0);
      const std::uint64_t generation = _generation;
      lock.unlock();
      _file.Seek(to);
      lock.lock();
      // A newer Seek may have come while the lock was off; its _seekTo then brings the loop back
      // here.
      if (generation == _generation) _dropBefore = to;
      continue;
    }
    if (_ended || _queue.size() >= kFramesAhead) {
      _wake.wait(lock);
      continue;
    }
    DecodeOne(lock);
  }
}

// The lock is held on entry and on return, but not during decoding, so Take and Seek need not wait
// for a picture to finish.
bool VideoDecoder::DecodeOne(std::unique_lock<std::mutex>& lock) {
  std::unique_ptr<VideoFrame> frame;
  if (_free.empty()) {
    frame = std::make_unique<VideoFrame>();
  } else {
    frame = std::move(_free.back());
    _free.pop_back();
  }
  const std::uint64_t generation = _generation;
  lock.unlock();
  bool decoded = false;
  std::string error;
  try {
    decoded = _file.NextPicture(*frame);
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  lock.lock();
  if (generation != _generation) {  // a seek came meanwhile: this picture is from before it
    _free.push_back(std::move(frame));
    return false;
  }
  if (!decoded) {
    _free.push_back(std::move(frame));
    _ended = true;
    _error = error;
    _decoded.notify_all();
    return false;
  }
  const double frameLength = _info.frameRate > 0 ? 1.0 / _info.frameRate : 1.0 / 30;
  // At 30 frames a second and a seek to 1.01, the picture at 0.9667 is dropped, while the one at
  // 1.0 lasts until 1.0333 and is kept.
  if (frame->time + frameLength <= _dropBefore + kSlack) {
    _free.push_back(std::move(frame));  // over before the time sought
    return true;
  }
  _queue.push_back(std::move(frame));
  _decoded.notify_all();
  return true;
}

std::unique_ptr<VideoFrame> VideoDecoder::Take(double time, bool wait) {
  std::unique_lock lock(_mutex);
  std::unique_ptr<VideoFrame> best;
  for (;;) {
    // The first picture after a start or seek is taken whatever its time. With 0.00, 0.04 and 0.08
    // queued, Take(0.05) returns 0.04 and frees 0.00.
    while (!_queue.empty() && (_fresh || _queue.front()->time <= time + kSlack)) {
      if (best) _free.push_back(std::move(best));
      best = std::move(_queue.front());
      _queue.pop_front();
      _fresh = false;
    }
    _wake.notify_all();
    // A picture still queued lies after `time`, so best is final.
    const bool knowsNext = !_queue.empty() || (_ended && _seekTo < 0);
    if (!wait || knowsNext) break;
    _decoded.wait(lock);
  }
  return best;
}

void VideoDecoder::Recycle(std::unique_ptr<VideoFrame> frame) {
  if (!frame) return;
  std::lock_guard lock(_mutex);
  // Caps the pool: with five buffers already free, the returned one is released.
  if (_free.size() < kFramesAhead + 2) _free.push_back(std::move(frame));
}

void VideoDecoder::Seek(double time) {
  {
    std::lock_guard lock(_mutex);
    _seekTo = time < 0 ? 0 : time;
    ++_generation;
    for (auto& frame : _queue) _free.push_back(std::move(frame));
    _queue.clear();
    _ended = false;
    _error.clear();
    _fresh = true;
  }
  _wake.notify_all();
}

bool VideoDecoder::ended() const {
  std::lock_guard lock(_mutex);
  return _ended && _queue.empty() && _seekTo < 0;
}

std::string VideoDecoder::error() const {
  std::lock_guard lock(_mutex);
  return _error;
}

}  // namespace engine
