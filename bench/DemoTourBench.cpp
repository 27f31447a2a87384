// The demo tour opened in-process on its standard scene to its first drawn
// frame (the map), offscreen at 1280 x 720, driven as `promenade run` drives
// it (bench/AppLoop.h): reading the tour and its scene, building the scene,
// the first frame's logic, drawing, presenting and a one-pixel read-back. The
// window (made once for the program) and the process's start are not in it:
// StartupBench times `promenade run` from its command line. A tap on a place
// to its sharp panorama is TapToSharpBench's. The tour logs its events; run
// with 2>/dev/null to see the table alone.
#include <benchmark/benchmark.h>

#include "bench/AppLoop.h"

namespace {

void OpenToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    promenade::bench::AppLoop app(promenade::bench::kDemoTour, promenade::bench::kDesktop);
    app.Frame();
  }
}
BENCHMARK(OpenToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
