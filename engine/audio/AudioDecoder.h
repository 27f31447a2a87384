#pragma once
// The World's decode thread: turns requests for chunks of a clip into samples,
// in the order asked, away from the main thread and the audio callback.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

class ClipData;

class AudioDecoder {
 public:
  AudioDecoder();
  // Finishes the decode in progress; queued requests are dropped.
  ~AudioDecoder();
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;

  // Any thread.
  void Request(std::shared_ptr<ClipData> data, std::int64_t firstChunk, std::int64_t count, std::uint64_t generation);

 private:
  struct Job {
    std::shared_ptr<ClipData> data;
    std::int64_t firstChunk = 0;
    std::int64_t count = 0;
    std::uint64_t generation = 0;
  };

  void Run();

  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Job> _jobs;
  bool _stopping = false;
  std::thread _thread;
};

}  // namespace engine
