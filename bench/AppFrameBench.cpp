// The whole app's frame on the demo tour's standard scene, driven as
// `promenade run` drives it (bench/AppLoop.h): input, the frame's logic
// (components, tweens, layouts), the map or the panorama with its hotspots
// and the UI over it, presenting, and a 1 x 1 read-back that waits for the
// drawing. At 1280 x 720 and at a phone's 412 x 915 at 2.625 (1082 x 2402
// pixels); on the map screen (still) and on the market hall's panorama
// screen, turning 36 degrees a second, once its faces are all on the GPU.
#include <benchmark/benchmark.h>

#include "bench/AppLoop.h"
#include "engine/ui/CanvasGroup.h"
#include "src/data/Content.h"
#include "src/panorama/PanoramaDisplay.h"
#include "src/ui/POILockGate.h"
#include "src/viewer/Pano.h"

namespace {

using promenade::bench::AppLoop;
using promenade::bench::ScreenShape;

void AppFrame(benchmark::State& state) {
  const ScreenShape& shape = state.range(0) == 0 ? promenade::bench::kDesktop : promenade::bench::kPhone;
  const bool panoramaScreen = state.range(1) != 0;
  AppLoop app(promenade::bench::kDemoTour, shape);
  auto* display = app.world.FindObjectOfType<promenade::PanoramaDisplay>(true);
  if (!display) throw std::runtime_error("the scene has no panorama display");
  for (int frame = 0; frame < 30; ++frame) app.Frame();
  if (panoramaScreen) {
    auto& panorama = app.Find<promenade::Panorama>("pano-halle");
    app.world.FindObjectOfType<promenade::POILockGate>(true)->OpenPOI(&app.Find<promenade::Content>("poi-halle"));
    for (int frame = 0; frame < 2000 && (!promenade::bench::PrimaryFacesResident(panorama) ||
                                         !display->faderImage || display->faderImage->alpha() > 0);
         ++frame)
      app.Frame();
  }
  tavrel::Pano* pano = display->pano();
  for (auto _ : state) {
    if (panoramaScreen && pano) pano->SetLocalPan(pano->localPan() + 0.6f);  // 36 degrees a second at 60 frames
    app.Frame();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(AppFrame)
    ->ArgNames({"phone", "panorama"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
