// The renderers of one-picture panoramas beside the cube: a 4096 x 2048
// equirectangular JPEG on the spherical renderer (grid sphere and
// icosahedron) and six 2048 x 2048 faces on the cube-faces renderer, drawn
// offscreen at 1280 x 720 without vsync, each frame forced to completion by
// reading back one pixel, while the view turns 36 degrees a second; and the
// time from asking for the equirectangular picture to the first frame that
// shows it whole.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/PanoramaFaces.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureLoader.h"
#include "src/viewer/CubeFacesPanoRenderer.h"
#include "src/viewer/Pano.h"
#include "src/viewer/SphericalPanoRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;
using promenade::bench::EquirectangularFile;
using promenade::bench::FaceFiles;
using tavrel::renderers::CubeFacesPanoRenderer;
using tavrel::renderers::SphericalPanoRenderer;

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kDegreesPerSecond = 36;

enum Kind { kGridSphere, kIcosahedron, kCubeFaces };
const char* const kLabels[] = {"sphere, 64 segments", "icosahedron, quality 2", "cube faces"};

// The panorama of that kind with its pictures loaded and on the GPU.
tavrel::renderers::PanoRenderer& MakePanorama(engine::World& world, Kind kind,
                                              std::vector<std::unique_ptr<engine::Texture2D>>& pictures) {
  if (kind == kCubeFaces) {
    CubeFacesPanoRenderer::TextureArray faces;
    for (const auto& path : FaceFiles()) faces.emplace_back(pictures.emplace_back(std::make_unique<engine::Texture2D>(path)).get());
    return CubeFacesPanoRenderer::Create(faces, {10, 10, 10}, world);
  }
  engine::Texture2D* picture = pictures.emplace_back(std::make_unique<engine::Texture2D>(EquirectangularFile())).get();
  return kind == kGridSphere ? SphericalPanoRenderer::CreateSphere(picture, 10, 64, world)
                             : SphericalPanoRenderer::CreateIcosahedron(picture, 10, 2, world);
}

void BM_TurningFrame(benchmark::State& state) {
  const Kind kind = static_cast<Kind>(state.range(0));
  engine::Window window({.width = kWidth, .height = kHeight, .headless = true, .vsync = false});
  engine::World world;
  engine::Renderer renderer(world, window);
  std::vector<std::unique_ptr<engine::Texture2D>> pictures;
  tavrel::Pano& pano = *MakePanorama(world, kind, pictures).pano();
  for (auto& picture : pictures) picture->Load();
  world.Step(1.0f / 60);  // mesh, shaders and pictures reach the GPU

  auto last = Clock::now();
  for (auto _ : state) {
    const auto now = Clock::now();
    const float seconds = std::chrono::duration<float>(now - last).count();
    last = now;
    pano.SetPan(pano.pan() + kDegreesPerSecond * seconds);
    world.Step(seconds);
    benchmark::DoNotOptimize(renderer.ReadPixel(0, 0));
  }
  state.SetLabel(kLabels[kind]);
}
BENCHMARK(BM_TurningFrame)
    ->Arg(kGridSphere)
    ->Arg(kIcosahedron)
    ->Arg(kCubeFaces)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

// From giving the renderer the picture's file texture to the end of the
// first frame drawn with the whole picture, frames running meanwhile (the
// picture decodes and uploads on the loader's workers once first drawn).
void BM_AskToFirstCompleteFrame(benchmark::State& state) {
  engine::Window window({.width = kWidth, .height = kHeight, .headless = true, .vsync = false});
  engine::World world;
  engine::Renderer renderer(world, window);
  SphericalPanoRenderer& sphere = SphericalPanoRenderer::CreateSphere(nullptr, 10, 64, world);
  world.Step(1.0f / 60);  // the mesh and shaders reach the GPU first
  int frames = 0;

  for (auto _ : state) {
    const auto start = Clock::now();
    auto picture = std::make_unique<engine::Texture2D>(EquirectangularFile());
    sphere.SetTexture(picture.get());
    do {
      world.Step(1.0f / 60);
      ++frames;
    } while (!picture->isResident());  // resident in a frame's Async phase, drawn in its Render phase
    benchmark::DoNotOptimize(renderer.ReadPixel(0, 0));
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    sphere.SetTexture(nullptr);
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AskToFirstCompleteFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
