// Loading a cube panorama of six 2048 x 2048 JPEG faces, with the window, its
// GL contexts, the shaders and the cube's mesh made before the clock starts,
// and no cover to fade: the decode and upload alone, and the frames beside
// them. What a visitor waits for, fade and screens included, is
// TapToSharpBench's.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "bench/PanoramaFaces.h"
#include "bench/PanoramaScene.h"
#include "engine/core/FramePacer.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLoader.h"

namespace {

using Clock = std::chrono::steady_clock;
using promenade::bench::FaceFiles;
using promenade::bench::kFaceSize;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Three measures in one run: TurboJPEG decoding the six faces one after
// another on one core, uploading the six decoded faces alone, and the
// engine's pipeline (decode on workers, each face uploaded as it arrives).
// The goal: pipeline <= 1.5 x sequential / min(6, cores) + upload.
void BM_SixFacesDecodeAndUpload(benchmark::State& state) {
  std::vector<std::vector<std::uint8_t>> files;
  for (const auto& path : FaceFiles()) files.push_back(engine::ReadFileBytes(path));
  engine::Window window({.width = 64, .height = 64, .headless = true, .vsync = false});
  engine::World world;
  auto& loader = engine::TextureLoader::Of(world);
  std::vector<std::vector<std::uint8_t>> decoded(6, std::vector<std::uint8_t>(kFaceSize * kFaceSize * 4));
  tjhandle turbo = tjInitDecompress();
  double sequential = 0, upload = 0, pipeline = 0;

  for (auto _ : state) {
    auto start = Clock::now();
    for (int face = 0; face < 6; ++face)
      tjDecompress2(turbo, files[face].data(), files[face].size(), decoded[face].data(), kFaceSize, 0, kFaceSize,
                    TJPF_RGBA, 0);
    sequential += Milliseconds(Clock::now() - start);

    start = Clock::now();
    GLuint names[6];
    glGenTextures(6, names);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int face = 0; face < 6; ++face) {
      glBindTexture(GL_TEXTURE_2D, names[face]);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kFaceSize, kFaceSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   decoded[face].data());
    }
    glFinish();
    upload += Milliseconds(Clock::now() - start);
    glDeleteTextures(6, names);

    std::vector<std::unique_ptr<engine::Texture2D>> textures;
    start = Clock::now();
    for (const auto& path : FaceFiles()) {
      textures.push_back(std::make_unique<engine::Texture2D>(path));
      loader.Load(*textures.back());
    }
    while (loader.WaitForAny()) loader.ApplyFinished();
    glFinish();
    const double elapsed = Milliseconds(Clock::now() - start);
    pipeline += elapsed;
    state.SetIterationTime(elapsed / 1000);
    for (const auto& texture : textures)
      if (!texture->isResident()) state.SkipWithError("a face did not reach the GPU");
  }
  tjDestroy(turbo);

  const double rounds = static_cast<double>(state.iterations());
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const double budget = 1.5 * (sequential / rounds) / std::min(6u, cores) + upload / rounds;
  state.counters["cores"] = cores;
  state.counters["turbojpeg_sequential_ms"] = sequential / rounds;
  state.counters["upload_alone_ms"] = upload / rounds;
  state.counters["pipeline_ms"] = pipeline / rounds;
  state.counters["budget_ms"] = budget;
  state.counters["pipeline_over_budget"] = (pipeline / rounds) / budget;
}
BENCHMARK(BM_SixFacesDecodeAndUpload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// From asking for a panorama (six file textures on the panorama's materials)
// to the frame in which all six full-resolution faces are drawn, at 1280 x 720
// with the frames running meanwhile (no read-back but the last): as fast as
// they can (paced:0), or held to 60 a second while pictures decode, as the
// app's loop holds them (paced:1).
void BM_PanoramaLoadToDrawn(benchmark::State& state) {
  const bool paced = state.range(0) != 0;
  engine::Window window({.width = 1280, .height = 720, .headless = true, .vsync = false});
  engine::World world;
  engine::Renderer renderer(world, window);
  promenade::bench::PanoramaScene scene(world, 1280.0f / 720);
  world.Step(1.0f / 60);  // shaders and the mesh reach the GPU first
  const auto& loader = engine::TextureLoader::Of(world);
  engine::FramePacer pacer(60);
  int frames = 0;

  for (auto _ : state) {
    std::vector<std::unique_ptr<engine::Texture2D>> textures;
    std::vector<engine::Texture2D*> faces;
    const auto start = Clock::now();
    for (const auto& path : FaceFiles()) {
      textures.push_back(std::make_unique<engine::Texture2D>(path));
      faces.push_back(textures.back().get());
    }
    scene.SetFaces(faces);
    auto allDrawn = [&] {
      return std::all_of(faces.begin(), faces.end(), [](engine::Texture2D* face) { return face->isResident(); });
    };
    do {
      world.Step(1.0f / 60);
      ++frames;
      pacer.EndFrame(paced && loader.pending() > 0);
    } while (!allDrawn());
    renderer.ReadPixel(640, 360);
    state.SetIterationTime(Milliseconds(Clock::now() - start) / 1000);
    scene.SetFaces(std::vector<engine::Texture2D*>(6, nullptr));
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PanoramaLoadToDrawn)->ArgName("paced")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
