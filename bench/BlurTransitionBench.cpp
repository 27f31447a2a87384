// A frame of the panorama under a blur transition's cover against the plain
// panorama frame, offscreen on Mesa's llvmpipe: on a phone-sized screen
// (412 x 915 CSS pixels at 2.625 device pixels each, 1082 x 2402) and at
// 1280 x 720. Each frame is a whole World::Step (the cameras, then the cover,
// which blurs the picture beneath it at radius 30) forced to completion by
// reading back one pixel.
#include <benchmark/benchmark.h>

#include "bench/PanoramaScene.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIRenderer.h"
#include "src/interactive/transitions/BlurTransition.h"

namespace {

// range(0) x range(1) pixels; range(2) 1 puts the blur cover over the panorama.
void BM_PanoramaFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const bool blurred = state.range(2) != 0;
  engine::Window window({.width = width, .height = height, .headless = true, .vsync = false});
  engine::World world;
  engine::Renderer renderer(world, window);
  engine::ui::UIRenderer ui(world, renderer);
  promenade::bench::PanoramaScene scene(world, static_cast<float>(width) / height);
  scene.SetPhotoLikeFaces();
  if (blurred) {
    auto& blur = world.CreateGameObject("Blur").AddComponent<tavrel::transitions::BlurTransition>();
    blur._duration = 1e9f;  // held at its radius for the whole run
    blur.fromRadius = blur.toRadius = 30;
    blur.Execute(nullptr);
  }
  world.Step(1.0f / 60);  // uploads everything
  engine::Transform& view = scene.camera->transform();
  float pan = 0;
  for (auto _ : state) {
    pan += 1;
    view.SetLocalRotation(engine::Quaternion::Euler(-10, pan, 0));
    world.Step(1.0f / 60);
    benchmark::DoNotOptimize(renderer.ReadPixel(width / 2, height / 2));
  }
  state.SetLabel(blurred ? "under the blur cover" : "plain panorama");
}
BENCHMARK(BM_PanoramaFrame)
    ->Args({1082, 2402, 0})
    ->Args({1082, 2402, 1})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
