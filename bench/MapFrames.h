#pragma once
// The frame loop of the map benchmarks: each frame moves the view, steps the
// whole World and reads back one pixel, so the frame is drawn to completion;
// "fps" counts the frames a second.
#include <benchmark/benchmark.h>

#include <functional>

#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

namespace promenade::bench {

inline void RunMapFrames(benchmark::State& state, engine::World& world, engine::Renderer& renderer, int width,
                         int height, const std::function<void(int frame)>& moveView) {
  int frame = 0;
  for (auto _ : state) {
    moveView(++frame);
    world.Step(1.0f / 60);
    benchmark::DoNotOptimize(renderer.ReadPixel(width / 2, height / 2));
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace promenade::bench
