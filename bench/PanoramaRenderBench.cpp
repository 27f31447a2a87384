// A frame of a cube panorama alone (no hotspots, no UI: AppFrameBench has
// the app's whole frame) of six 2048 x 2048 faces, offscreen on Mesa's
// llvmpipe with a 90-degree horizontal field of view, turning a degree a
// frame. The faces come as the app has them: JPEG files decoded to RGBA by
// the texture loader and on the GPU before the clock starts. Each frame is a
// whole World::Step (its logic, the draw, presenting) forced to completion by
// reading back one pixel.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/PanoramaScene.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLoader.h"
#include "engine/scene/Transform.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Counts what the program allocates, to show that a frame allocates nothing.
// The replacements pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace {

const char* const kShaders[] = {"Promenade/PanoramaBlend", "Unlit/Texture"};

// range(0) x range(1) pixels; range(2) picks the shader.
void BM_RenderCubePanorama(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  engine::Window window({.width = width, .height = height, .headless = true, .vsync = false});
  engine::World world;
  engine::Renderer renderer(world, window);
  promenade::bench::PanoramaScene scene(world, static_cast<float>(width) / height, kShaders[state.range(2)]);
  std::vector<std::unique_ptr<engine::Texture2D>> faces;
  std::vector<engine::Texture2D*> shown;
  for (const auto& file : promenade::bench::FaceFiles())
    shown.push_back(faces.emplace_back(std::make_unique<engine::Texture2D>(file)).get());
  scene.SetFaces(shown);
  world.Step(1.0f / 60);  // asks for the faces
  engine::TextureLoader::Of(world).WaitIdle();
  world.Step(1.0f / 60);  // and takes them
  for (const engine::Texture2D* face : shown)
    if (!face->isResident()) state.SkipWithError("a face did not reach the GPU");
  engine::Transform& view = scene.camera->transform();
  float pan = 0;

  const long before = allocations.load();
  for (auto _ : state) {
    pan += 1;
    view.SetLocalRotation(engine::Quaternion::Euler(-10, pan, 0));
    world.Step(1.0f / 60);
    benchmark::DoNotOptimize(renderer.ReadPixel(width / 2, height / 2));
  }
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
  state.SetLabel(kShaders[state.range(2)]);
}
BENCHMARK(BM_RenderCubePanorama)
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
