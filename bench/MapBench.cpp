// The map's per-frame work for many drawn features: the screen points a
// renderer asks for after a pan or zoom, and hit-testing a tap.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/geo/DrawnLine.h"
#include "engine/geo/Map.h"
#include "engine/scene/World.h"

namespace {

using engine::geo::DrawnLine;
using engine::geo::Map;

// Fills one map with short random lines and times two queries on it without drawing. The first
// shifts the centre and asks each element for its screen points, and the second looks up the
// element at a fixed point near the viewport's corner. Both use the same lazily built city, so a
// centre set by the first stays in place for the second.
constexpr int kFeatures = 50000;
constexpr int kPointsEach = 10;

struct City {
  engine::World world;
  Map* map = nullptr;

  City() {
    map = &world.CreateGameObject("Map").AddComponent<Map>();
    map->SetViewport({0, 0, 1280, 720});
    map->SetCentreAndZoom({4.85, 45.76}, 14);
    // The fixed seed repeats the same lines in each run of a build.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> offset(-0.05, 0.05);
    std::uniform_real_distribution<double> step(-0.0005, 0.0005);
    for (int i = 0; i < kFeatures; ++i) {
      std::vector<double> points;
      double longitude = 4.85 + offset(random), latitude = 45.76 + offset(random);
      // Coordinates go in as a flat list, longitude then latitude, so ten positions make twenty
      // numbers.
      for (int p = 0; p < kPointsEach; ++p) {
        points.push_back(longitude += step(random));
        points.push_back(latitude += step(random));
      }
      map->AddDrawingElement(std::make_unique<DrawnLine>(std::move(points))).SetWidth(3);
    }
  }
};

City& TheCity() {
  static City city;
  return city;
}

void BM_ScreenPointsOfAllFeaturesAfterAPan(benchmark::State& state) {
  City& city = TheCity();
  double longitude = 4.85;
  for (auto _ : state) {
    // The centre moves on every iteration, so the points are asked for under a new view each time.
    city.map->SetCentre({longitude += 1e-5, 45.76});
    std::size_t points = 0;
    for (const auto& element : city.map->drawingElements()) points += element->ScreenPoints(*city.map).size();
    benchmark::DoNotOptimize(points);
  }
  // One iteration counts as 50,000 * 10 = 500,000 points.
  state.SetItemsProcessed(state.iterations() * kFeatures * kPointsEach);
}
BENCHMARK(BM_ScreenPointsOfAllFeaturesAfterAPan)->Unit(benchmark::kMillisecond);

void BM_TapOnEmptyMap(benchmark::State& state) {
  City& city = TheCity();
  for (auto _ : state) benchmark::DoNotOptimize(city.map->ElementAt({3, 3}));
}
BENCHMARK(BM_TapOnEmptyMap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
