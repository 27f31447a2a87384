// Drawing a map of 200,000 points (pins scattered over a city, as a layer of
// monuments, trees or addresses would be) offscreen at 1280 x 720 on Mesa's
// llvmpipe, while the view pans or zooms every frame. Each frame is a whole
// World step, forced to completion by reading back one pixel; the goal is
// above 30 frames per second. "resident_mb" is the process's resident memory
// after the run, pins and their vertex data included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "bench/MapFrames.h"
#include "engine/geo/Map.h"
#include "engine/geo/MapRenderer.h"
#include "engine/geo/MarkerManager.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

namespace {

using engine::geo::GeoPosition;
using engine::geo::Map;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kPoints = 200000;
constexpr GeoPosition kCentre{4.85, 45.76};

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * 4096 / (1024 * 1024);
}

// range(0): 0 pans a few pixels a frame (round a circle), 1 zooms in and out by a level about
// range(1), the zoom (13: the whole city in view; 16: streets).
void BM_MapFrameWith200000Points(benchmark::State& state) {
  const bool zooming = state.range(0) != 0;
  engine::Window window({.width = kWidth, .height = kHeight, .headless = true, .vsync = false});
  engine::World world;
  engine::Renderer renderer(world, window);
  engine::geo::MapRenderer maps(world, renderer);
  engine::GameObject& object = world.CreateGameObject("Map");
  Map& map = object.AddComponent<Map>();
  auto& markers = object.AddComponent<engine::geo::MarkerManager>();
  map.SetCentreAndZoom(kCentre, state.range(1));
  std::mt19937 random(7);
  std::uniform_real_distribution<double> offset(-0.05, 0.05);
  for (int i = 0; i < kPoints; ++i)
    markers.Create(static_cast<float>(kCentre.longitude + offset(random)), static_cast<float>(kCentre.latitude + offset(random)));
  world.Step(1.0f / 60);
  const std::size_t builds = maps.pinBuilds();

  promenade::bench::RunMapFrames(state, world, renderer, kWidth, kHeight, [&](int frame) {
    if (zooming) {
      map.SetZoom(state.range(1) + std::sin(frame * 0.05));
    } else {
      // Round a circle of 400 pixels, 4 pixels a frame, so the points stay in view.
      const float turn = frame * 0.01f;
      map.SetCentre(map.PositionAt({kWidth / 2.0f - 4 * std::sin(turn), kHeight / 2.0f + 4 * std::cos(turn)}));
    }
  });
  state.counters["pin_builds"] = static_cast<double>(maps.pinBuilds() - builds);
  state.counters["resident_mb"] = ResidentMegabytes();
  state.SetLabel(zooming ? "zooming" : "panning");
}
BENCHMARK(BM_MapFrameWith200000Points)->Args({0, 13})->Args({0, 16})->Args({1, 15})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
