#pragma once
// Plays a scenario script against a tour: opens the tour in a World, loads its
// start scene, draws it through a Renderer, a MapRenderer and a UIRenderer
// (so screenshots show what a visitor sees) and runs the steps with the
// script's fixed frame step. Input goes through Input's Inject calls, positions through the
// location service's scripted source, the rest through the type registry.
//
// Output: one JSON line per dump and per failed step on `out`. A failed
// expectation, or a step that cannot be carried out (no such object, field or
// method), is reported and the run goes on with the next step.
#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/geo/MapRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scenario/ScenarioScript.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

class AssetStore;
class Window;

struct ScenarioOptions {
  std::filesystem::path outputFolder = ".";  // where screenshots go
  std::ostream* out = nullptr;               // JSON lines; null: standard output
};

struct ScenarioResult {
  std::size_t stepsRun = 0;
  std::size_t failures = 0;
  bool passed() const { return failures == 0; }
};

class ScenarioRunner {
 public:
  // The window must outlive the runner; the World's clock becomes a manual
  // one that the runner moves by the frame step, and its sound goes to the
  // silent output, which follows frame time.
  ScenarioRunner(World& world, Window& window, ScenarioOptions options = {});
  ~ScenarioRunner();
  ScenarioRunner(const ScenarioRunner&) = delete;
  ScenarioRunner& operator=(const ScenarioRunner&) = delete;

  // Opens the tour and loads its start scene. Returns why it could not (no
  // readable tour.json, no start scene), or nothing. Problems in the tour's
  // files are logged, as the app logs them, and the run can expect them.
  std::optional<std::string> Open(const std::filesystem::path& tourFolder);

  // Each run reports its own steps and failures; the World goes on from where
  // the last run left it.
  ScenarioResult Run(const ScenarioScript& script);

  World& world() const { return _world; }

  // Where an object shows on the screen, in drawable pixels from the
  // bottom-left: a UI rectangle's centre, or a 3D object's centre seen by the
  // camera that shows it. Throws std::runtime_error saying why when it is not
  // on the screen.
  static Vector2 ScreenCentreOf(World& world, GameObject& object);
  // The same for the point at `anchor` of a UI rectangle (fractions of its
  // width and height from its bottom-left); throws for an object without one.
  static Vector2 ScreenPointOf(World& world, GameObject& object, const std::optional<Vector2>& anchor);
  // A field or getter of an object, or of a game object its name, activity,
  // layer and components, as an expectation reads it; nothing when it has no
  // member of that name.
  static std::optional<Json> MemberValue(AssetStore& store, Object& target, const std::string& member);
  // Sets a field of an object as a "set" step does; says why when it cannot.
  static std::optional<std::string> SetMember(AssetStore& store, Object& target, const std::string& member,
                                              const Json& value);

 private:
  struct StepFailure;

  void RunStep(const ScenarioStep& step, float frameStep);
  void Frames(int count, float frameStep);
  Vector2 ScreenPointOf(const ScreenTarget& target);
  Object& Target(const Json& reference);
  void Press(const ScreenTarget& at, int button, float frameStep);
  void SetLocation(Vector2 location);
  void ReplayTrack(const ScenarioStep& step);
  void Call(const ScenarioStep& step);
  void Set(const ScenarioStep& step);
  Json FieldValue(const ScenarioStep& step);
  void Dump(const ScenarioStep& step);
  void WaitFor(const ScenarioStep& step, float frameStep);
  void Expect(const ScenarioStep& step);
  void ExpectLog(const ScenarioStep& step);
  void Screenshot(const ScenarioStep& step);
  void ChangeScreen(const ScenarioStep& step);
  void Report(const ScenarioStep& step, Json line);
  void Fail(const ScenarioStep& step, Json details);

  World& _world;
  Window& _window;
  ScenarioOptions _options;
  std::ostream& _out;
  LogCapture _log;
  std::size_t _logChecked = 0;  // log lines before this one are past the last matched expectation
  std::shared_ptr<ManualClock> _clock;
  Renderer _renderer;
  geo::MapRenderer _mapRenderer;  // before the UI, which draws over the map
  ui::UIRenderer _uiRenderer;
  AssetStore& _store;
  ScenarioResult _result;
};

}  // namespace engine
