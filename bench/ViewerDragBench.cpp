// One frame of a drag on the panorama: input delivered, MouseControl's drag
// step (two ray casts through the renderer against the cube's collider),
// the Pano's setters with Limits' verify hooks, and the camera turned by the
// renderer. Nothing is drawn: this is the per-frame cost of the viewer core.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "src/viewer/CubeFacesPanoRenderer.h"
#include "src/viewer/Limits.h"
#include "src/viewer/MouseControl.h"

namespace {

void DragFrame(benchmark::State& state) {
  engine::World world;
  auto& renderer = world.CreateGameObject("Panorama").AddComponent<tavrel::renderers::CubeFacesPanoRenderer>();
  renderer.gameObject().AddComponent<tavrel::controls::MouseControl>();
  renderer.gameObject().AddComponent<tavrel::plugins::Limits>();
  engine::Input& input = engine::Input::Of(world);
  const engine::Screen& screen = engine::Screen::Of(world);
  const engine::Vector2 center(screen.width() / 2.0f, screen.height() / 2.0f);
  world.Step(1.0f / 60);
  input.InjectPointerDown(center);
  world.Step(1.0f / 60);

  // The pointer circles around the centre, so every frame turns the view.
  float angle = 0;
  for (auto _ : state) {
    angle += 0.05f;
    input.InjectPointerMove(center + engine::Vector2(std::cos(angle), std::sin(angle)) * 200.0f);
    world.Step(1.0f / 60);
  }
  benchmark::DoNotOptimize(renderer.pano()->pan());
  if (!renderer.GetComponent<tavrel::controls::MouseControl>()->isPressed) state.SkipWithError("the drag did not run");
}
BENCHMARK(DragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
