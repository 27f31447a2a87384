// What a visitor waits for between a tap on a place and its panorama at full
// resolution, on the demo tour through the standard scene's screens at
// 1280 x 720, driven as `promenade run` drives it (bench/AppLoop.h): from the
// tap on the market hall's marker (the lock gate's OpenPOI, which the marker
// calls) to the end of the first frame that shows the panorama object with
// its six main faces on the GPU. It includes the faces' JPEG decode from the
// files, their upload, every frame's logic, UI, drawing and presenting, and
// the cover's fade-in (0.4 s in the standard scene).
//
// Each iteration first measures the decode alone: the same six faces read,
// decoded and uploaded by the texture loader with nothing else running. The
// counters: tap_ms, decode_ms, fade_ms and ratio = tap / max(fade, decode),
// the goal being at most 1.1; faces_ms is the time from the tap to the six
// faces on the GPU while the app's frames go on (behind the cover). The
// argument turns the loop's pacing while pictures decode off (0) or on (1,
// as the app runs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/AppLoop.h"
#include "src/data/Content.h"
#include "src/panorama/PanoramaDisplay.h"
#include "src/ui/POILockGate.h"

namespace {

using promenade::bench::AppLoop;
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Fresh textures of the files, so nothing of the tour's is loaded already.
double DecodeAloneMs(AppLoop& app, const promenade::Panorama& panorama) {
  const auto& faces = panorama.PrimaryFaces();
  std::vector<std::unique_ptr<engine::Texture2D>> textures;
  for (const auto* side : {&faces.front, &faces.right, &faces.back, &faces.left, &faces.top, &faces.bottom})
    textures.push_back(std::make_unique<engine::Texture2D>(*(*side)->file()));
  auto& loader = engine::TextureLoader::Of(app.world);
  const auto start = Clock::now();
  for (auto& texture : textures) loader.Load(*texture);
  while (loader.WaitForAny()) loader.ApplyFinished();
  const double ms = MillisecondsSince(start);
  for (auto& texture : textures)
    if (!texture->isResident()) throw std::runtime_error("a face did not reach the GPU");
  return ms;
}

void TapToSharp(benchmark::State& state) {
  const bool paced = state.range(0) != 0;
  double tapMs = 0, decodeMs = 0, facesMs = 0, fadeMs = 0, frames = 0;
  for (auto _ : state) {
    AppLoop app(promenade::bench::kDemoTour, promenade::bench::kDesktop, paced);
    auto& poi = app.Find<promenade::Content>("poi-halle");
    auto& panorama = app.Find<promenade::Panorama>("pano-halle");
    auto* gate = app.world.FindObjectOfType<promenade::POILockGate>(true);
    auto* display = app.world.FindObjectOfType<promenade::PanoramaDisplay>(true);
    if (!gate || !display || !display->_tavrelGameObject) throw std::runtime_error("the scene lacks its lock gate or display");
    const double decode = DecodeAloneMs(app, panorama);
    for (int frame = 0; frame < 30; ++frame) app.Frame();  // the map, settled

    const auto start = Clock::now();
    gate->OpenPOI(&poi);
    int stepped = 0;
    double faces = 0;
    do {
      app.Frame();
      ++stepped;
      if (faces == 0 && promenade::bench::PrimaryFacesResident(panorama)) faces = MillisecondsSince(start);
    } while (!(display->_tavrelGameObject->activeSelf() && promenade::bench::PrimaryFacesResident(panorama)) &&
             stepped < 5000);
    const double tap = MillisecondsSince(start);
    state.SetIterationTime(tap / 1000);
    tapMs += tap;
    decodeMs += decode;
    facesMs += faces;
    fadeMs += display->fadeDuration * 500;
    frames += stepped;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["tap_ms"] = tapMs / n;
  state.counters["decode_ms"] = decodeMs / n;
  state.counters["faces_ms"] = facesMs / n;
  state.counters["fade_ms"] = fadeMs / n;
  state.counters["frames"] = frames / n;
  state.counters["ratio"] = (tapMs / n) / std::max(fadeMs / n, decodeMs / n);
}
BENCHMARK(TapToSharp)->ArgName("paced")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
