#include "app/RunCommand.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/AssetStore.h"
#include "engine/geo/MapRenderer.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRenderer.h"

namespace promenade {

namespace {

struct RunOptions {
  std::filesystem::path tourFolder;
  int frames = 0;  // 0: real time until the window closes
  std::filesystem::path screenshot;
};

constexpr const char* kUsage = "Usage: promenade run <tour-folder> [--frames N] [--screenshot file.png]\n";
constexpr float kScriptedFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;  // a stall (a breakpoint, a dragged window) is not a jump in time

std::optional<RunOptions> ParseOptions(int argc, char** argv) {
  RunOptions options;
  for (int i = 0; i < argc; ++i) {
    std::string_view argument = argv[i];
    bool hasValue = i + 1 < argc;
    if (argument == "--frames" && hasValue) {
      std::string_view value = argv[++i];
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.frames);
      if (error != std::errc() || end != value.data() + value.size() || options.frames <= 0) return std::nullopt;
    } else if (argument == "--screenshot" && hasValue) {
      options.screenshot = argv[++i];
    } else if (!argument.starts_with("--") && options.tourFolder.empty()) {
      options.tourFolder = argument;
    } else {
      return std::nullopt;
    }
  }
  if (options.tourFolder.empty()) return std::nullopt;
  return options;
}

// Frame time: fixed for a scripted number of frames, else the wall clock's.
class FrameTimer {
 public:
  FrameTimer(const engine::World& world, bool scripted) : _world(world), _scripted(scripted), _last(world.clock().Now()) {}
  float Next() {
    if (_scripted) return kScriptedFrame;
    auto now = _world.clock().Now();
    float elapsed = std::chrono::duration<float>(now - _last).count();
    _last = now;
    return std::min(std::max(elapsed, 0.0f), kLongestFrame);
  }

 private:
  const engine::World& _world;
  bool _scripted;
  engine::WallClock::TimePoint _last;
};

int Run(const RunOptions& options, std::ostream& err) {
  engine::World world;
  auto& store = engine::AssetStore::Of(world);
  if (!store.Open(options.tourFolder)) {
    err << "promenade run: " << options.tourFolder.string() << " holds no readable tour.json\n";
    return 1;
  }
  if (store.tour().startScene.empty()) {
    err << "promenade run: the tour names no start scene\n";
    return 1;
  }
  std::optional<engine::Window> window;
  try {
    window.emplace(engine::WindowOptions{.title = store.tour().name, .width = 960, .height = 720, .headless = std::nullopt, .vsync = true});
  } catch (const engine::GraphicsUnavailable& error) {
    err << "promenade run: cannot open a window: " << error.what() << "\n";
    return 1;
  }
  if (window->headless() && options.frames == 0) {
    err << "promenade run: there is no display; give --frames N to run without one\n";
    return 2;
  }
  engine::Renderer renderer(world, *window);
  engine::geo::MapRenderer maps(world, renderer);  // before the UI, which draws over the map
  engine::ui::UIRenderer ui(world, renderer);
  store.LoadScene(store.tour().startScene);

  FrameTimer timer(world, options.frames > 0);
  for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
    if (!window->PumpEvents(&engine::Input::Of(world))) break;
    world.Step(timer.Next());
  }
  if (!options.screenshot.empty()) renderer.SaveScreenshot(options.screenshot);
  return store.problems().empty() ? 0 : 1;
}

}  // namespace

int RunTour(int argc, char** argv, std::ostream& err) {
  std::optional<RunOptions> options = ParseOptions(argc, argv);
  if (!options) {
    err << kUsage;
    return 2;
  }
  return Run(*options, err);
}

}  // namespace promenade
