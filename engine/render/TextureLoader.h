#pragma once
// Decodes pictures on worker threads and hands the results to the main thread,
// which applies them in the World's Async phase (or when ApplyFinished is
// called). One per World: TextureLoader::Of(world).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/ArrivingFiles.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/scene/World.h"

namespace engine {

class Texture2D;

struct DecodeResult {
  // The picture; when a worker sent it to the GPU already, only its size and
  // channels are left and uploaded names the GL texture that holds it.
  Image image;
  GpuName uploaded;
  std::string error;                  // empty on success
  std::vector<std::string> warnings;  // log lines: damage repaired, picture scaled down
};

// Reads and decodes a texture's file, scaled to fit maxSide (0: no limit).
DecodeResult DecodeTextureFile(const std::filesystem::path& file, const std::string& textureName, int maxSide);

class TextureLoader {
 public:
  explicit TextureLoader(World& world);
  ~TextureLoader();
  TextureLoader(const TextureLoader&) = delete;
  TextureLoader& operator=(const TextureLoader&) = delete;

  static TextureLoader& Of(World& world) { return world.State<TextureLoader>(); }

  // Prefetched pictures (a place the visitor may open next) wait behind every
  // other job and decode on one worker at a time, so what is on screen or
  // asked for now comes first and the frame keeps its cores.
  enum class Priority { Now, Ahead };

  // Starts decoding a file texture's picture; nothing when it is loaded or
  // loading already, or was made at run time.
  void Load(Texture2D& texture, Priority priority = Priority::Now);
  // Decodes picture bytes (a downloaded body); done runs on the main thread.
  void Decode(std::vector<std::uint8_t> bytes, std::function<void(DecodeResult&)> done);

  // Jobs started and not yet applied.
  int pending() const;
  // Blocks until no job is left decoding; the results wait to be applied.
  void WaitIdle();
  // Blocks until a result is ready to apply; false when nothing is pending.
  bool WaitForAny();
  // Applies the finished results now, in the order they finished.
  int ApplyFinished();

  // A texture goes to the GPU as soon as its pixels are decoded: on the worker
  // itself when the window lends it a shared context (the frame is not held
  // up and several pictures upload side by side), else on the main thread as
  // the pixels arrive.
  bool uploadOnArrival = true;

  // Whether a picture's file is still on its way (the web page's answer);
  // its job waits in its queue while the others go, until a look at the queue
  // (the next job, or the browser's next frame) finds it arrived. Set before
  // the first job.
  std::function<bool(const std::filesystem::path&)> fileArriving = FileArriving;

 private:
  struct Job {
    std::filesystem::path file;  // the picture it reads, if any
    std::function<DecodeResult()> work;
    std::function<void(DecodeResult&)> done;
    Priority priority = Priority::Now;
  };
  struct Finished {
    std::function<void(DecodeResult&)> done;
    DecodeResult result;
  };

  static void UploadOnWorker(DecodeResult& result);
  void Submit(Job job);
  void Work();
  // Where the next job a worker may take waits (with the lock held): Now jobs
  // first, then one Ahead job at a time, none whose picture is still on its
  // way. No queue when no job may go now.
  struct ReadyJob {
    std::deque<Job>* queue = nullptr;
    std::deque<Job>::iterator at;
  };
  ReadyJob NextReadyJob();
  // Takes the next ready job (with the lock held); false when none.
  bool TakeJob(Job& job);
  bool HasTakeableJob() { return NextReadyJob().queue != nullptr; }
  // Without threads (the web build) the main thread decodes queued jobs, for
  // at most `budget` a frame, at least one. In the clock's own unit, so that
  // duration::max() (no limit) is not converted and overflowed.
  void WorkOnMainThread(std::chrono::steady_clock::duration budget);

  World& _world;
  World::HookId _hook;
  mutable std::mutex _mutex;
  std::condition_variable _wake;      // workers: a job or the stop
  std::condition_variable _progress;  // main thread: a job finished
  std::deque<Job> _queue;
  std::deque<Job> _aheadQueue;  // Priority::Ahead, taken when _queue is empty
  int _runningAhead = 0;
  std::vector<Finished> _finished;
  int _running = 0;
  int _unapplied = 0;
  bool _stopping = false;
  std::vector<std::thread> _workers;
};

}  // namespace engine
