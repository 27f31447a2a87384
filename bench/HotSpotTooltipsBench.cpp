// One frame of a panorama with 40 hotspots, each with a screen tooltip and
// hover feedback (animated scale actions on pointer enter and exit): input
// delivered, the pointer routed to the hotspot under it (physics ray casts
// against 40 colliders and the cube), a tooltip shown, moved with its hotspot
// and removed, the scale animations stepped, the view turned a little. The
// pointer moves to another hotspot every 10 frames. Nothing is drawn: this
// is the logic's cost per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/interactive/HotSpotGlobalActions.h"
#include "src/interactive/HotSpotManager.h"
#include "src/interactive/SetScale.h"
#include "src/interactive/ShowTooltip.h"
#include "src/viewer/CubeFacesPanoRenderer.h"

namespace {

constexpr int kHotSpots = 40;

engine::GameObject& Templates(engine::World& world, const char* name) {
  engine::GameObject* shelf = world.Find("Templates");
  if (!shelf) shelf = &world.CreateGameObject("Templates", nullptr, false);
  return world.CreateGameObject(name, &shelf->transform());
}

tavrel::actions::SetScale& Scale(engine::World& world, const char* name, float to) {
  auto& action = world.CreateGameObject(name).AddComponent<tavrel::actions::SetScale>();
  action.scale = engine::Vector3(to);
  action.duration = 0.15f;
  return action;
}

void HotSpotsWithTooltipsFrame(benchmark::State& state) {
  engine::World world;
  auto& canvas = world.CreateGameObject("Canvas");
  canvas.AddComponent<engine::ui::RectTransform>();
  canvas.AddComponent<engine::ui::Canvas>();
  auto& renderer = world.CreateGameObject("Panorama").AddComponent<tavrel::renderers::CubeFacesPanoRenderer>();
  auto& manager = renderer.gameObject().AddComponent<tavrel::hotspots::HotSpotManager>();
  auto& actions = renderer.gameObject().AddComponent<tavrel::hotspots::HotSpotGlobalActions>();
  auto& grow = Scale(world, "Grow", 1.2f);
  auto& shrink = Scale(world, "Shrink", 1);
  actions.OnPointerEnter.AddListener([&grow](auto* element) { grow.Invoke(element); });
  actions.OnPointerExit.AddListener([&shrink](auto* element) { shrink.Invoke(element); });

  auto& marker = Templates(world, "Marker");
  marker.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.4f, 0.1f});
  auto& label = Templates(world, "Tooltip");
  label.AddComponent<engine::ui::RectTransform>().SetSizeDelta({160, 36});
  label.AddComponent<engine::ui::Text>().SetFontSize(18);
  world.Step(1.0f / 60);
  for (int i = 0; i < kHotSpots; ++i) {
    auto hotspot = std::make_shared<tavrel::hotspots::HotSpot>(-38 + 4.0f * (i % 20), i < 20 ? -8.0f : 8.0f, &marker,
                                                               &manager);
    hotspot->tooltip = "Hotspot " + std::to_string(i + 1);
    hotspot->tooltipPrefab = &label;
    manager.Add(hotspot);
  }
  world.Step(1.0f / 60);

  engine::Input& input = engine::Input::Of(world);
  tavrel::Pano& pano = *renderer.pano();
  long frame = 0;
  for (auto _ : state) {
    ++frame;
    pano.SetPan(2 * std::sin(frame * 0.01f));
    const tavrel::hotspots::HotSpot& target = *manager[static_cast<int>((frame / 10) % kHotSpots)];
    const engine::Vector3 point = target.ScreenPoint();
    input.InjectPointerMove({point.x, point.y});
    world.Step(1.0f / 60);
  }
  if (!tavrel::actions::HotSpotTooltipAction::owner(world)) state.SkipWithError("no tooltip was shown");
}
BENCHMARK(HotSpotsWithTooltipsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
