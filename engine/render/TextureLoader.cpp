/*
 * Turns picture files and byte buffers into decoded images, and GPU textures where a worker has a
 * context, without holding up the frame. Load and Decode hand Submit a Job with a work part and a
 * done part; a worker or the main thread runs work, and ApplyFinished later runs done. The queues,
 * the finished list and the counters are shared under _mutex, which is released while work or done
 * runs. Waiting for the decoding applies nothing by itself: ApplyFinished has to follow.
 */
#include "engine/render/TextureLoader.h"

#include <algorithm>

#include "engine/render/Gl.h"
#include "engine/render/GlTexture.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
#ifdef __EMSCRIPTEN__
constexpr bool kThreads = false;  // no threads in the browser build
#else
constexpr bool kThreads = true;
#endif
// Decoding on the main thread leaves the frame this much of its time.
constexpr std::chrono::milliseconds kFrameBudget{8};
}  // namespace

DecodeResult DecodeTextureFile(const std::filesystem::path& file, const std::string& textureName, int maxSide) {
  DecodeResult result;
  try {
    std::string damage;
    const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
    // The size is read from the bytes beforehand, because DecodeImage may already hand back a
    // smaller picture while FitToDevice is told the size the file had.
    const ImageInfo info = ReadImageInfo(bytes);
    // Decoded scaled first, so a picture larger than the decoder takes whole
    // still shows, and the GPU limit is met without the full-size pixels.
    result.image = DecodeImage(bytes, &damage, maxSide);
    if (!damage.empty()) result.warnings.push_back("Texture2D : \"" + file.string() + "\": " + damage);
    if (std::string scaled = gl::FitToDevice(result.image, textureName, maxSide, ImageSize{info.width, info.height});
        !scaled.empty())
      result.warnings.push_back(std::move(scaled));
  } catch (const ImageError& error) {
    result.error = error.what();
    // The failure may come after DecodeImage has filled the image, so it is emptied: a result with
    // an error carries no picture.
    result.image = Image();
  }
  return result;
}

TextureLoader::TextureLoader(World& world) : _world(world) {
  _hook = world.AddFrameHook(FramePhase::Async, [this] {
    if (!kThreads) WorkOnMainThread(kFrameBudget);
    ApplyFinished();
  });
}

TextureLoader::~TextureLoader() {
  {
    // The flag is set under the lock so that a worker between testing its wait condition and
    // falling asleep cannot miss the stop. Jobs not yet begun are dropped; one that is running is
    // waited for by the join.
    std::lock_guard lock(_mutex);
    _stopping = true;
    _queue.clear();
    _aheadQueue.clear();
  }
  _wake.notify_all();
  for (auto& worker : _workers) worker.join();
  // No worker is left, so the list is read without the lock. The done callbacks of these results
  // will not run, so textures uploaded for them are freed here.
  for (auto& finished : _finished) gl::DeleteTexture(finished.result.uploaded);
  _world.RemoveFrameHook(_hook);
}

void TextureLoader::Load(Texture2D& texture, Priority priority) {
  if (!texture.file() || texture.loadState() == Texture2D::LoadState::Loading) return;
  if (texture.isLoaded() && (texture.hasPixelsOnCpu() || texture.isResident())) return;
  const std::uint64_t ticket = texture.BeginLoad();
  const bool upload = uploadOnArrival;
  // The work part captures copies and not the Texture2D, which may change or go while a worker
  // decodes.
  Submit({*texture.file(),
          [file = *texture.file(), name = texture.displayName(), maxSide = GraphicsDevice::maxTextureSize(), upload] {
            DecodeResult result = DecodeTextureFile(file, name, maxSide);
            if (upload && result.error.empty()) UploadOnWorker(result);
            return result;
          },
          [this, target = Ref<Texture2D>(texture), ticket](DecodeResult& result) {
            if (!target || !target->FinishLoad(ticket, std::move(result))) {
              gl::DeleteTexture(result.uploaded);  // nobody wants it any more
              return;
            }
            if (uploadOnArrival && target->hasPixelsOnCpu()) target->Upload();
          },
          priority});
}

void TextureLoader::UploadOnWorker(DecodeResult& result) {
  const bool sent = GraphicsDevice::OnWorkerContext([&] {
    result.uploaded = gl::CreateTexture(GL_TEXTURE_2D);
    gl::UploadImage(GL_TEXTURE_2D, result.image, false);
  });
  // Swapping with an empty vector gives the memory back at once, where clear() would keep the
  // capacity. If nothing was sent, the pixels stay and the done part in Load can upload them.
  if (sent) std::vector<std::uint8_t>().swap(result.image.pixels);  // freed here, off the main thread
}

void TextureLoader::Decode(std::vector<std::uint8_t> bytes, std::function<void(DecodeResult&)> done) {
  Submit({{},
          [bytes = std::move(bytes)] {
            DecodeResult result;
            try {
              std::string damage;
              result.image = DecodeImage(bytes, &damage);
              if (!damage.empty()) result.warnings.push_back(std::move(damage));
            } catch (const ImageError& error) {
              result.error = error.what();
            }
            return result;
          },
          std::move(done)});
}

void TextureLoader::Submit(Job job) {
  std::lock_guard lock(_mutex);
  if (kThreads && _workers.empty()) {
    // hardware_concurrency() may answer 0 when it does not know, which becomes 1 worker; 16 cores
    // give 8.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned i = 0; i < count; ++i) _workers.emplace_back([this] { Work(); });
  }
  (job.priority == Priority::Ahead ? _aheadQueue : _queue).push_back(std::move(job));
  ++_unapplied;
  _wake.notify_one();
}

void TextureLoader::WorkOnMainThread(std::chrono::steady_clock::duration budget) {
  const auto start = std::chrono::steady_clock::now();
  std::unique_lock lock(_mutex);
  for (Job job; TakeJob(job);) {
    lock.unlock();
    DecodeResult result = job.work();
    lock.lock();
    if (job.priority == Priority::Ahead) --_runningAhead;
    _finished.push_back({std::move(job.done), std::move(result)});
    // Tested after the job, so one job runs even on a budget of zero. With 8 ms and jobs of 5 ms
    // each, the second ends at 10 ms and the loop stops.
    if (std::chrono::steady_clock::now() - start >= budget) break;
  }
}

TextureLoader::ReadyJob TextureLoader::NextReadyJob() {
  // fileArriving is asked with _mutex held, on workers too, so it must not call back into the
  // loader.
  const auto ready = [this](const Job& candidate) { return candidate.file.empty() || !fileArriving(candidate.file); };
  if (auto found = std::find_if(_queue.begin(), _queue.end(), ready); found != _queue.end()) return {&_queue, found};
  if (_runningAhead != 0) return {};
  if (auto found = std::find_if(_aheadQueue.begin(), _aheadQueue.end(), ready); found != _aheadQueue.end())
    return {&_aheadQueue, found};
  return {};
}

bool TextureLoader::TakeJob(Job& job) {
  const ReadyJob next = NextReadyJob();
  if (!next.queue) return false;
  job = std::move(*next.at);
  next.queue->erase(next.at);
  if (job.priority == Priority::Ahead) ++_runningAhead;
  return true;
}

void TextureLoader::Work() {
  std::unique_lock lock(_mutex);
  while (true) {
    _wake.wait(lock, [this] { return _stopping || HasTakeableJob(); });
    if (_stopping) return;
    Job job;
    TakeJob(job);
    // Counted before the lock is let go, so WaitIdle never sees a taken job as neither queued nor
    // running.
    ++_running;
    lock.unlock();
    DecodeResult result = job.work();
    lock.lock();
    --_running;
    if (job.priority == Priority::Ahead) {
      --_runningAhead;
      _wake.notify_one();  // the next prefetched picture may go
    }
    _finished.push_back({std::move(job.done), std::move(result)});
    _progress.notify_all();
  }
}

int TextureLoader::pending() const {
  std::lock_guard lock(_mutex);
  return _unapplied;
}

void TextureLoader::WaitIdle() {
  if (!kThreads) WorkOnMainThread(std::chrono::steady_clock::duration::max());
  std::unique_lock lock(_mutex);
  // A job left is a picture on its way, which no waiting brings.
  _progress.wait(lock, [this] { return !HasTakeableJob() && _running == 0; });
}

bool TextureLoader::WaitForAny() {
  if (!kThreads) WorkOnMainThread(std::chrono::steady_clock::duration::zero());
  std::unique_lock lock(_mutex);
  // The second half ends the wait when the jobs left are held back by files on their way; the
  // answer is then false.
  _progress.wait(lock, [this] { return !_finished.empty() || (!HasTakeableJob() && _running == 0); });
  return !_finished.empty();
}

int TextureLoader::ApplyFinished() {
  std::vector<Finished> applying;
  {
    std::lock_guard lock(_mutex);
    if (_finished.empty()) return 0;
    applying.swap(_finished);
    _unapplied -= static_cast<int>(applying.size());
  }
  // Outside the lock: a completion may start further jobs.
  for (auto& finished : applying) _world.Guarded("TextureLoader", [&] { finished.done(finished.result); });
  return static_cast<int>(applying.size());
}

}  // namespace engine
