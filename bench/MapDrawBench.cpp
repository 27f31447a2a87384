// Drawing a map of 50,000 features (lines and polygon outlines of ten
// positions each, scattered over a city) offscreen at 1280 x 720 on Mesa's
// llvmpipe, while the view pans or zooms every frame. Each frame is a whole
// World step, forced to completion by reading back one pixel; the goal is
// above 30 frames per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/MapFrames.h"
#include "engine/geo/DrawnLine.h"
#include "engine/geo/DrawnPolygon.h"
#include "engine/geo/Map.h"
#include "engine/geo/MapRenderer.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

namespace {

using engine::geo::DrawnLine;
using engine::geo::DrawnPolygon;
using engine::geo::GeoPosition;
using engine::geo::Map;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kFeatures = 50000;
constexpr int kPointsEach = 10;
constexpr GeoPosition kCentre{4.85, 45.76};

void AddCity(Map& map) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> offset(-0.05, 0.05);
  std::uniform_real_distribution<double> step(-0.0005, 0.0005);
  std::uniform_real_distribution<float> shade(0, 1);
  for (int i = 0; i < kFeatures; ++i) {
    const double longitude = kCentre.longitude + offset(random), latitude = kCentre.latitude + offset(random);
    std::vector<double> points;
    if (i % 2 == 0) {
      double x = longitude, y = latitude;
      for (int p = 0; p < kPointsEach; ++p) points.insert(points.end(), {x += step(random), y += step(random)});
      auto& line = map.AddDrawingElement(std::make_unique<DrawnLine>(std::move(points)));
      line.SetWidth(3);
      line.SetColor({shade(random), 0.3f, 0.6f, 1});
    } else {
      for (int p = 0; p < kPointsEach; ++p) {
        const double angle = 2 * M_PI * p / (kPointsEach - 1);
        points.insert(points.end(), {longitude + 0.0004 * std::cos(angle), latitude + 0.0003 * std::sin(angle)});
      }
      auto& polygon = map.AddDrawingElement(std::make_unique<DrawnPolygon>(std::move(points)));
      polygon.SetBorderWidth(2);
      polygon.SetBorderColor({0.2f, shade(random), 0.2f, 1});
    }
  }
}

// range(0): 0 pans a few pixels a frame, 1 zooms in and out by a level about
// range(1), the zoom (13: the whole city in view; 15-16: streets).
void BM_MapFrameWith50000Features(benchmark::State& state) {
  const bool zooming = state.range(0) != 0;
  engine::Window window({.width = kWidth, .height = kHeight, .headless = true, .vsync = false});
  engine::World world;
  engine::Renderer renderer(world, window);
  engine::geo::MapRenderer maps(world, renderer);
  Map& map = world.CreateGameObject("Map").AddComponent<Map>();
  map.SetCentreAndZoom(kCentre, state.range(1));
  AddCity(map);
  world.Step(1.0f / 60);  // builds and uploads the vertex data
  const std::size_t builds = maps.geometryBuilds();

  promenade::bench::RunMapFrames(state, world, renderer, kWidth, kHeight, [&](int frame) {
    if (zooming) {
      map.SetZoom(state.range(1) + std::sin(frame * 0.05));
    } else {
      const GeoPosition ahead = map.PositionAt({kWidth / 2.0f + 4, kHeight / 2.0f + 2});
      map.SetCentre(ahead);
    }
  });
  state.counters["rebuilds"] = static_cast<double>(maps.geometryBuilds() - builds);
  state.counters["draw_calls"] = renderer.drawCalls();
  state.SetLabel(zooming ? "zooming" : "panning");
}
BENCHMARK(BM_MapFrameWith50000Features)->Args({0, 13})->Args({0, 15})->Args({0, 16})->Args({1, 15})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
