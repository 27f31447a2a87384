// The video player's costs on a 1280x720, 30 frames a second H.264 clip with
// AAC sound, made once with Debian's ffmpeg into the temporary folder.
//
// DecodeInRealTime: the decoder worker decodes every picture of the clip as
// the player takes them, the main thread handing each plane to its texture
// (without the GPU upload, which needs a window). Counters: the decoder's
// CPU time as a share of one core while the clip plays in real time (goal: at
// most 0.25), and how many times real time the decoding runs.
//
// MemoryOverLoops: the player plays the clip in a loop with its sound through
// the silent mixer, frames following frame time; the resident memory after
// the first loop and after the last (goal: flat, no growth per loop).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/VideoClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoSettings.h"
#include "engine/video/VideoTexture.h"

namespace {

constexpr int kSeconds = 10;
constexpr double kFrame = 1.0 / 30;

const std::filesystem::path& Clip() {
  static const std::filesystem::path clip = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "promenade-bench-720p30.mp4";
    if (!std::filesystem::exists(path)) {
      const std::string command =
          "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=30 -f lavfi "
          "-i sine=frequency=440:sample_rate=48000 -t " + std::to_string(kSeconds) +
          " -c:v libx264 -preset medium -pix_fmt yuv420p -g 60 -b:v 3M -c:a aac -b:a 96k '" + path.string() + "'";
      if (std::system(command.c_str()) != 0) return std::filesystem::path();
    }
    return path;
  }();
  return clip;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void DecodeInRealTime(benchmark::State& state) {
  if (Clip().empty()) return state.SkipWithError("ffmpeg could not make the clip");
  double cpu = 0;
  double videoSeconds = 0;
  std::array<engine::VideoTexture, 3> planes{engine::VideoTexture("Y"), engine::VideoTexture("U"), engine::VideoTexture("V")};
  for (auto _ : state) {
    const double before = CpuSeconds();
    engine::VideoDecoder decoder(Clip());
    int pictures = 0;
    for (double time = 0; !decoder.ended(); time += kFrame) {
      std::unique_ptr<engine::VideoFrame> frame = decoder.Take(time, true);
      if (!frame) continue;
      planes[0].Swap(frame->y, frame->width, frame->height);
      planes[1].Swap(frame->u, (frame->width + 1) / 2, (frame->height + 1) / 2);
      planes[2].Swap(frame->v, (frame->width + 1) / 2, (frame->height + 1) / 2);
      decoder.Recycle(std::move(frame));
      ++pictures;
    }
    cpu += CpuSeconds() - before;
    videoSeconds += pictures * kFrame;
  }
  state.counters["core_share"] = cpu / videoSeconds;
  state.counters["times_real_time"] = benchmark::Counter(videoSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(DecodeInRealTime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void MemoryOverLoops(benchmark::State& state) {
  if (Clip().empty()) return state.SkipWithError("ffmpeg could not make the clip");
  const int loops = static_cast<int>(state.range(0));
  double afterFirst = 0, afterLast = 0;
  for (auto _ : state) {
    engine::World world;
    world.State<engine::AudioSettings>().output = engine::AudioOutput::Silent;
    world.State<engine::VideoSettings>().exactFrames = true;
    auto& clip = world.Own(std::make_unique<engine::VideoClip>());
    clip.SetSource("bench.mp4", Clip());
    auto& player = world.CreateGameObject("Screen").AddComponent<engine::VideoPlayer>();
    player.loop = true;
    player.Play(engine::Ref<engine::VideoClip>(&clip));
    const int framesPerLoop = kSeconds * 30;
    for (int loop = 0; loop < loops; ++loop) {
      for (int frame = 0; frame < framesPerLoop; ++frame) world.Step(static_cast<float>(kFrame));
      if (loop == 0) afterFirst = ResidentMiB();
    }
    afterLast = ResidentMiB();
  }
  state.counters["rss_after_first_loop_MiB"] = afterFirst;
  state.counters["rss_after_last_loop_MiB"] = afterLast;
  state.counters["growth_per_loop_MiB"] = (afterLast - afterFirst) / std::max(loops - 1, 1);
}
BENCHMARK(MemoryOverLoops)->Arg(6)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
