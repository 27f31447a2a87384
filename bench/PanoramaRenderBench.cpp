// Drawing a cube panorama of six 2048 x 2048 faces offscreen on Mesa's
// llvmpipe with a 90-degree horizontal field of view, each frame forced to
// completion by reading back one pixel.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/PanoramaScene.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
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

// range(0) x range(1) pixels; range(2) picks the shader; range(3) 1 measures
// the whole World frame, 0 the renderer's draw alone.
void BM_RenderCubePanorama(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const bool wholeFrame = state.range(3) != 0;
  engine::Window window({.width = width, .height = height, .headless = true, .vsync = false});
  engine::World world;
  engine::Renderer renderer(world, window);
  promenade::bench::PanoramaScene scene(world, static_cast<float>(width) / height, kShaders[state.range(2)]);
  scene.SetPhotoLikeFaces();
  world.Step(1.0f / 60);  // uploads everything
  engine::Transform& view = scene.camera->transform();
  float pan = 0;

  const long before = allocations.load();
  for (auto _ : state) {
    pan += 1;
    view.SetLocalRotation(engine::Quaternion::Euler(-10, pan, 0));
    if (wholeFrame) {
      world.Step(1.0f / 60);
    } else {
      renderer.DrawFrame();
    }
    benchmark::DoNotOptimize(renderer.ReadPixel(width / 2, height / 2));
  }
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
  state.SetLabel(std::string(kShaders[state.range(2)]) + (wholeFrame ? ", World::Step" : ", Renderer::DrawFrame"));
}
BENCHMARK(BM_RenderCubePanorama)
    ->Args({1280, 720, 0, 0})
    ->Args({1280, 720, 0, 1})
    ->Args({1280, 720, 1, 0})
    ->Args({1920, 1080, 0, 0})
    ->Args({1920, 1080, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
