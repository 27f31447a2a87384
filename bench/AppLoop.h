#pragma once
// A tour on its start scene driven as `promenade run` drives it: one World
// drawn through a Renderer, a MapRenderer and a UIRenderer into an offscreen
// window, each frame stepped by the wall-clock time since the last one (at
// most 0.1 s), presented, read back one pixel (so the frame's drawing is done
// when the frame is counted, llvmpipe draws lazily) and paced to 60 frames a
// second while pictures decode, as the app's loop paces itself. Positions
// come from the scripted location source only.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/FramePacer.h"
#include "engine/geo/LocationService.h"
#include "engine/geo/MapRenderer.h"
#include "engine/geo/ScriptedLocationSource.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRenderer.h"
#include "src/data/Panorama.h"

namespace promenade::bench {

inline const std::filesystem::path kDemoTour = std::filesystem::path(PROMENADE_SOURCE_DIR) / "tours" / "demo";

// A screen as the app is asked for one: a size in device-independent units
// and the device's pixel ratio.
struct ScreenShape {
  int width;
  int height;
  float pixelRatio = 1;
  int pixelWidth() const { return static_cast<int>(width * pixelRatio + 0.5f); }
  int pixelHeight() const { return static_cast<int>(height * pixelRatio + 0.5f); }
};
inline constexpr ScreenShape kDesktop{1280, 720};
inline constexpr ScreenShape kPhone{412, 915, 2.625f};

// One offscreen window for the whole program (SDL has one at a time), sized per run.
inline engine::Window& OffscreenWindow(const ScreenShape& shape) {
  static engine::Window window({.width = 1280, .height = 720, .headless = true, .vsync = false});
  if (!window.Resize(shape.pixelWidth(), shape.pixelHeight())) throw std::runtime_error("cannot size the window");
  return window;
}

class AppLoop {
 public:
  // Without pace, the loop draws as fast as it can even while pictures decode.
  AppLoop(const std::filesystem::path& tour, const ScreenShape& shape, bool pace = true)
      : _window(OffscreenWindow(shape)),
        _renderer(world, _window),
        _maps(world, _renderer),
        _ui(world, _renderer),
        _pace(pace) {
    engine::Screen& screen = engine::Screen::Of(world);
    screen.SetDevicePixelRatio(shape.pixelRatio);
    screen.SetSize(_window.width(), _window.height());
    auto& store = engine::AssetStore::Of(world);
    store.SetStandardApp(std::filesystem::path(PROMENADE_SOURCE_DIR) / "assets" / "app");
    if (!store.Open(tour) || store.tour().startScene.empty() || !store.LoadScene(store.tour().startScene).read)
      throw std::runtime_error("cannot open " + tour.string());
    for (auto* service : world.FindObjectsOfType<engine::geo::LocationService>(true))
      service->SetSource(std::make_unique<engine::geo::ScriptedLocationSource>());
    _last = std::chrono::steady_clock::now();
  }

  void Frame() {
    const auto now = std::chrono::steady_clock::now();
    const float elapsed = std::chrono::duration<float>(now - _last).count();
    _last = now;
    _window.PumpEvents(nullptr);
    world.Step(std::clamp(elapsed, 0.0f, 0.1f));
    _renderer.ReadPixel(0, 0);
    _pacer.EndFrame(_pace && engine::TextureLoader::Of(world).pending() > 0);
  }

  template <class T>
  T& Find(const std::string& id) {
    T* found = engine::AssetStore::Of(world).Find<T>(id);
    if (!found) throw std::runtime_error("the tour has no " + id);
    return *found;
  }

  engine::World world;

 private:
  engine::Window& _window;
  engine::Renderer _renderer;
  engine::geo::MapRenderer _maps;  // before the UI, which draws over the map
  engine::ui::UIRenderer _ui;
  bool _pace;
  engine::FramePacer _pacer{60};
  std::chrono::steady_clock::time_point _last;
};

// The six main faces of the panorama's primary set are on the GPU.
inline bool PrimaryFacesResident(const Panorama& panorama) {
  const auto& faces = panorama.PrimaryFaces();
  for (const auto* side : {&faces.front, &faces.right, &faces.back, &faces.left, &faces.top, &faces.bottom})
    if (!*side || !(*side)->isResident()) return false;
  return true;
}

// The process's resident memory now and at its peak, from /proc (0 where there is none).
inline double ProcMiB(const char* key) {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(key) + ":";
  for (std::string line; std::getline(status, line);)
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;  // in kB
  return 0;
}

}  // namespace promenade::bench
