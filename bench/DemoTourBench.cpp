// The demo tour as a visitor meets it, offscreen at 1280 x 720: opening the
// tour to its first drawn frame (the map), and choosing a POI until the six
// full-resolution faces of its panorama are on the GPU. Frames step by 1/60 s
// of tour time, so the "frames" counter over 60 is what a visitor waits at
// 60 frames a second when each frame takes less than its 16.7 ms. The tour
// logs its events; run with 2>/dev/null to see the table alone.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Window.h"
#include "engine/scenario/ScenarioRunner.h"
#include "engine/scenario/ScenarioScript.h"
#include "engine/scene/World.h"
#include "src/data/Content.h"
#include "src/data/ContentVariable.h"
#include "src/data/Panorama.h"

namespace {

const std::filesystem::path kTour = std::filesystem::path(PROMENADE_SOURCE_DIR) / "tours" / "demo";

engine::Window& OffscreenWindow() {
  static engine::Window window({.width = 1280, .height = 720, .headless = true, .vsync = false});
  return window;
}

struct OpenTour {
  OpenTour() : runner(world, OffscreenWindow()) {
    if (auto error = runner.Open(kTour)) throw std::runtime_error(*error);
  }
  void Frame() { runner.Run(oneFrame); }

  engine::World world;
  engine::ScenarioRunner runner;
  engine::ScenarioScript oneFrame = engine::ScenarioScript::Parse(engine::Json::parse(R"({"steps": [{"frames": 1}]})"));
};

bool FacesResident(const promenade::Panorama& panorama) {
  const auto& faces = panorama.PrimaryFaces();
  for (const auto* side : {&faces.front, &faces.right, &faces.back, &faces.left, &faces.top, &faces.bottom})
    if (!*side || !(*side)->isResident()) return false;
  return true;
}

void OpenToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    OpenTour tour;
    tour.Frame();
  }
}
BENCHMARK(OpenToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The market hall: three face sets of 1024² JPEG faces.
void ChoosePOIToFullPanorama(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto tour = std::make_unique<OpenTour>();
    tour->Frame();
    auto& store = engine::AssetStore::Of(tour->world);
    auto* poi = store.Find<promenade::Content>("poi-halle");
    auto* panorama = store.Find<promenade::Panorama>("pano-halle");
    auto* current = store.Find<promenade::ContentVariable>("current-poi");
    if (!poi || !panorama || !current) throw std::runtime_error("the demo tour lacks poi-halle or current-poi");
    state.ResumeTiming();

    current->SetValue(poi);
    for (frames = 0; !FacesResident(*panorama) && frames < 600; ++frames) tour->Frame();

    state.PauseTiming();
    tour.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(ChoosePOIToFullPanorama)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
