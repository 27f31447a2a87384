// promenade in the browser. The page (web/promenade.js) has put the tour's
// files under /tour before main runs, and calls main with what its address
// asks for: nothing (the visitor's tour), "demo" (the tour's demo walk) or
// "scenario <script>". A walk or a scenario plays to its end at once and
// leaves its summary and pictures under /out for the page to collect; the
// visitor's tour runs on the browser's animation frames.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/DemoCommand.h"
#include "app/ScenarioCommand.h"
#include "engine/assets/AssetStore.h"
#include "engine/scenario/ScenarioRunner.h"
#include "engine/scenario/SceneReferences.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/geo/MapRenderer.h"
#include "engine/input/Input.h"
#include "engine/core/BundledAssets.h"
#include "engine/platform/Window.h"
#include "engine/render/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UIRenderer.h"
#include "src/data/Panorama.h"

namespace {

constexpr const char* kTour = "/tour";
constexpr const char* kOutput = "/out";
constexpr float kLongestFrame = 0.1f;  // a tab in the background is not a jump in time

// clang-format off
EM_JS(void, promenade_page_notice, (const char* kind, const char* text), {
  if (Module.onPromenadeNotice) Module.onPromenadeNotice(UTF8ToString(kind), UTF8ToString(text));
});
// The notch's and rounded corners' insets in CSS pixels, as the page's CSS
// env(safe-area-inset-*) gives them; read again only when the page's size changes.
EM_JS(void, promenade_safe_area, (float* insets), {
  const key = innerWidth + "x" + innerHeight;
  if (!Module.safeAreaCache || Module.safeAreaCache.key !== key) {
    const read = window.promenadeSafeArea ? window.promenadeSafeArea() : {top: 0, right: 0, bottom: 0, left: 0};
    Module.safeAreaCache = {key: key, insets: [read.top, read.right, read.bottom, read.left]};
  }
  for (let i = 0; i < 4; ++i) HEAPF32[(insets >> 2) + i] = Module.safeAreaCache.insets[i] || 0;
});
// clang-format on

// Everything the frames use, owned by the loop: nothing is destroyed while
// the browser still calls it, and the world goes before the window.
class Session {
 public:
  explicit Session(const engine::WindowOptions& options)
      : _window(options), _renderer(_world, _window), _maps(_world, _renderer), _ui(_world, _renderer) {}

  engine::World& world() { return _world; }

  void Frame(double nowMilliseconds) {
    const float dt = _last < 0 ? 1.0f / 60.0f : static_cast<float>((nowMilliseconds - _last) / 1000.0);
    _last = nowMilliseconds;
    _window.PumpEvents(&engine::Input::Of(_world));
    FollowPage();
    _world.Step(std::min(std::max(dt, 0.0f), kLongestFrame));
  }

 private:
  // Canvas units are CSS pixels, and the safe area keeps clear of the notch.
  void FollowPage() {
    engine::ScreenInsets insets;
    promenade_safe_area(&insets.top);
    engine::Screen& screen = engine::Screen::Of(_world);
    screen.SetDevicePixelRatio(_window.pixelRatio());
    screen.SetSafeAreaInsets(insets.ScaledBy(_window.pixelRatio()));
  }

  engine::Window _window;
  engine::World _world;
  engine::Renderer _renderer;
  engine::geo::MapRenderer _maps;  // before the UI, which draws over the map
  engine::ui::UIRenderer _ui;
  double _last = -1;
};

std::unique_ptr<Session> session;

void OnFrame(void*) { session->Frame(emscripten_get_now()); }

int RunVisitorTour() {
  try {
    session = std::make_unique<Session>(engine::WindowOptions{.title = "Promenade"});
  } catch (const engine::GraphicsUnavailable& error) {
    promenade_page_notice("graphics", error.what());
    return 1;
  }
  auto& store = engine::AssetStore::Of(session->world());
  store.SetStandardApp(engine::BundledAssetsFolder() / "app");
  if (!store.Open(kTour) || store.tour().startScene.empty()) {
    promenade_page_notice("tour", "The tour could not be read: its tour.json is missing, unreadable or names no start scene.");
    session.reset();
    return 1;
  }
  emscripten_set_window_title(store.tour().name.c_str());
  store.LoadScene(store.tour().startScene);
  if (!store.problems().empty()) promenade_page_notice("problems", std::to_string(store.problems().size()).c_str());
  promenade_page_notice("ready", "");
  // Returns to the browser at once; the session lives on in `session`.
  emscripten_set_main_loop_arg(OnFrame, nullptr, 0, 0);
  return 0;
}

}  // namespace

namespace {

// The object a reference names in the running tour, as a scenario names it
// ({"$object": ..., "$component": ...} or {"$ref": ...}).
engine::Object& Resolve(const char* target) {
  if (!session) throw std::runtime_error("no tour is running");
  engine::Problems problems;
  engine::reflect::Resolution found =
      engine::SceneReferences(engine::AssetStore::Of(session->world()), problems).Find(nlohmann::json::parse(target));
  if (!found.object) throw std::runtime_error(found.error);
  return *found.object;
}

// The answer as malloc'ed JSON text; {"error": ...} when it cannot be given.
template <class Question>
char* Answer(Question question) {
  nlohmann::json value;
  try {
    value = question();
  } catch (const std::exception& error) {
    value = {{"error", error.what()}};
  }
  const std::string text = value.dump();
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

// For the page's tests: a field of an object of the running tour, as a
// scenario's expectation reads it.
extern "C" EMSCRIPTEN_KEEPALIVE char* promenade_read(const char* target, const char* field) {
  return Answer([&]() -> nlohmann::json {
    engine::Object& found = Resolve(target);
    if (auto value = engine::ScenarioRunner::MemberValue(engine::AssetStore::Of(session->world()), found, field)) return *value;
    throw std::runtime_error(std::string("unknown field ") + field);
  });
}

// For the page's tests and benchmark: sets a field of an object of the
// running tour, as a scenario's "set" step does; answers {} or {"error": ...}.
extern "C" EMSCRIPTEN_KEEPALIVE char* promenade_write(const char* target, const char* field, const char* value) {
  return Answer([&]() -> nlohmann::json {
    if (auto failure = engine::ScenarioRunner::SetMember(engine::AssetStore::Of(session->world()), Resolve(target), field,
                                                         nlohmann::json::parse(value)))
      throw std::runtime_error(*failure);
    return nlohmann::json::object();
  });
}

// For the benchmark: whether the six full-resolution faces of a panorama's
// first face set are on the GPU (`id` as the tour names it).
extern "C" EMSCRIPTEN_KEEPALIVE int promenade_faces_resident(const char* id) {
  if (!session) return 0;
  const auto* panorama = engine::AssetStore::Of(session->world()).Find<promenade::Panorama>(id);
  if (!panorama) return 0;
  const auto& faces = panorama->PrimaryFaces();
  for (const auto* side : {&faces.front, &faces.right, &faces.back, &faces.left, &faces.top, &faces.bottom})
    if (!*side || !(*side)->isResident()) return 0;
  return 1;
}

// For the benchmark: one frame at a page time (milliseconds), outside the
// browser's animation frames, so that frames can be timed back to back with
// the loop paused.
extern "C" EMSCRIPTEN_KEEPALIVE void promenade_frame(double nowMilliseconds) {
  if (session) session->Frame(nowMilliseconds);
}

// For the page's tests: where an object shows, [x, y] in canvas pixels from
// the bottom-left, as a scenario's tap finds it: its centre, or with an
// `anchor` ([x, y], fractions of its UI rectangle from the bottom-left; null
// for the centre) that point of it.
extern "C" EMSCRIPTEN_KEEPALIVE char* promenade_screen_point(const char* target, const char* anchor) {
  return Answer([&]() -> nlohmann::json {
    engine::Object& found = Resolve(target);
    auto* component = dynamic_cast<engine::Component*>(&found);
    auto& object = component ? component->gameObject() : dynamic_cast<engine::GameObject&>(found);
    const nlohmann::json at = nlohmann::json::parse(anchor);
    std::optional<engine::Vector2> fraction;
    if (!at.is_null()) fraction = engine::Vector2(at.at(0).get<float>(), at.at(1).get<float>());
    const engine::Vector2 point = engine::ScenarioRunner::ScreenPointOf(session->world(), object, fraction);
    return {point.x, point.y};
  });
}

// For the page's own controls: whether the tour's screens catch taps at
// [x, y] (canvas pixels from the bottom-left), so that a control of the page
// shows only where it covers none of the tour's buttons or views.
extern "C" EMSCRIPTEN_KEEPALIVE int promenade_screens_catch_taps_at(float x, float y) {
  const engine::ui::EventSystem* events = engine::ui::EventSystem::current(session->world());
  if (!events) return 0;
  for (const engine::ui::RaycastResult& hit : events->RaycastAll(engine::Vector2(x, y)))
    if (dynamic_cast<const engine::ui::GraphicRaycaster*>(hit.module)) return 1;
  return 0;
}

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "demo") {
    const int status = promenade::RunDemo({.tourFolder = kTour, .outputFolder = kOutput, .track = {}, .screen = {}},
                                          std::cout, std::cerr);
    promenade_page_notice("finished", std::to_string(status).c_str());
    return status;
  }
  if (mode == "scenario" && argc > 2) {
    const std::string script = std::string(kTour) + "/" + argv[2];
    std::string command = "promenade", scenario = "scenario", tour = kTour, output = "-o", out = kOutput;
    char* arguments[] = {command.data(), scenario.data(), tour.data(), const_cast<char*>(script.c_str()), output.data(), out.data()};
    const int status = promenade::RunScenarioCommand(6, arguments);
    promenade_page_notice("finished", std::to_string(status).c_str());
    return status;
  }
  return RunVisitorTour();
}
