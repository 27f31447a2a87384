/*
 * Decodes chunks on one worker thread fed by a queue. Request appends a job under the mutex and
 * wakes Run, which takes the oldest job and decodes it with the mutex released, so Request does
 * not wait for a running decode.
 */
#include "engine/audio/AudioDecoder.h"

#include "engine/audio/ClipData.h"

namespace engine {

AudioDecoder::AudioDecoder() : _thread([this] { Run(); }) {}

AudioDecoder::~AudioDecoder() {
  std::deque<Job> dropped;
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
    // Taken out under the same lock that sets the flag, so the worker cannot start another job;
    // they are abandoned only after the join.
    dropped.swap(_jobs);
  }
  _wake.notify_all();
  _thread.join();
  // Another World may play the same clip; it must be able to ask again.
  for (const Job& job : dropped) job.data->Abandon(job.firstChunk, job.count, job.generation);
}

void AudioDecoder::Request(std::shared_ptr<ClipData> data, std::int64_t firstChunk, std::int64_t count,
                           std::uint64_t generation) {
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back({std::move(data), firstChunk, count, generation});
  }
  _wake.notify_one();
}

void AudioDecoder::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [&] { return _stopping || !_jobs.empty(); });
      if (_stopping) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    job.data->Decode(job.firstChunk, job.count, job.generation);
  }
}

}  // namespace engine
