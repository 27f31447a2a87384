/*
 * Plays a script of steps against a tour and writes dumps and failures as lines of JSON. Open has
 * to come first, since it loads the start scene that the steps act on; Run then hands the steps
 * one by one to RunStep. Input steps turn a target into a screen point, inject the event and run
 * frames on a manual clock, while Call, Set, Dump and Expect reach objects through the reflection
 * registry. A helper that cannot go on throws StepFailure, which Run turns into a failure line
 * before it goes on to the next step.
 */
#include "engine/scenario/ScenarioRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <stdexcept>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSettings.h"
#include "engine/geo/LocationService.h"
#include "engine/geo/Map.h"
#include "engine/geo/MarkerManager.h"
#include "engine/geo/ScriptedLocationSource.h"
#include "engine/geo/Track.h"
#include "engine/geo/TrackReplaySource.h"
#include "engine/input/Input.h"
#include "engine/net/WebClient.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureLoader.h"
#include "engine/scenario/SceneReferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/video/VideoSettings.h"

namespace engine {

// A step that cannot be carried out: no such object, field or method.
struct ScenarioRunner::StepFailure {
  // Run writes this text as the "error" of the step's failure line.
  std::string error;
};

namespace {

constexpr std::size_t kLogLinesShown = 5;

// Numbers within the tolerance, lists and objects member by member, the rest exactly.
bool Matches(const Json& expected, const Json& actual, double tolerance) {
  // Integers and fractions are both compared as doubles, so 3 matches 3.0. The bound is inclusive:
  // with a tolerance of 0.5 an expected 10 accepts 10.5 but not 10.6.
  if (expected.is_number() && actual.is_number())
    return std::abs(expected.get<double>() - actual.get<double>()) <= tolerance;
  if (expected.is_array() && actual.is_array()) {
    if (expected.size() != actual.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (!Matches(expected[i], actual[i], tolerance)) return false;
    return true;
  }
  if (expected.is_object() && actual.is_object()) {
    // With equal sizes, finding each expected key in the actual object also proves that it has no
    // extra ones.
    if (expected.size() != actual.size()) return false;
    for (const auto& [key, value] : expected.items())
      if (!actual.contains(key) || !Matches(value, actual[key], tolerance)) return false;
    return true;
  }
  // Values of different kinds end up here too, so a number never matches the same digits in a
  // string.
  return expected == actual;
}

// What a scene object shows of itself besides its components' fields.
Json ObjectFields(const GameObject& object) {
  Json components = Json::array();
  for (const auto& component : object.components()) {
    // A destroyed component can still be in the object's list, but a script should see it as gone.
    if (component->destroyed()) continue;
    const reflect::ClassInfo* info = reflect::Registry::Instance().ClassOf(*component);
    components.push_back(info ? info->name() : component->TypeName());
  }
  return {{"name", object.name()},
          {"active", object.activeSelf()},
          {"activeInHierarchy", object.activeInHierarchy()},
          {"layer", object.layer()},
          {"components", components}};
}

std::string ClassNameOf(const Object& object) {
  // A class the registry does not know still gets a name for the messages, from the object itself.
  const reflect::ClassInfo* info = reflect::Registry::Instance().ClassOf(object);
  return info ? info->name() : object.TypeName();
}

std::string ProblemText(const Problems& problems) {
  std::string text;
  // A problem without a path shows its message alone: path "a" with "bad", then no path with
  // "missing", gives "a: bad; missing".
  for (const Problem& problem : problems)
    text += (text.empty() ? "" : "; ") + (problem.path.empty() ? "" : problem.path + ": ") + problem.message;
  return text;
}

}  // namespace

// Members are initialised in the order the class declares them, so _options has to be declared
// before _out, which reads it, and _renderer before the map and UI renderers that are given it.
ScenarioRunner::ScenarioRunner(World& world, Window& window, ScenarioOptions options)
    : _world(world),
      _window(window),
      _options(std::move(options)),
      _out(_options.out ? *_options.out : std::cout),
      _clock(std::make_shared<ManualClock>()),
      _renderer(world, window),
      _mapRenderer(world, _renderer),
      _uiRenderer(world, _renderer),
      _store(AssetStore::Of(world)) {
  // From here the world's time moves by the Advance calls in Frames and not with the wall clock,
  // so a slow machine sees the same times as a fast one.
  _world.SetClock(_clock);
  // Sound follows frame time, as everything else in a run: a sound device
  // would play at its own pace, and a clip's end would come at another frame.
  _world.State<AudioSettings>().output = AudioOutput::Silent;
  // Pictures of videos likewise: each frame shows the picture of its time.
  _world.State<VideoSettings>().exactFrames = true;
}

ScenarioRunner::~ScenarioRunner() = default;

// Returns the reason in words when the tour cannot be opened, and nullopt on success. A scene that
// was read but has no LocationService is fine here; only a later location step fails for it.
std::optional<std::string> ScenarioRunner::Open(const std::filesystem::path& tourFolder) {
  if (!_store.Open(tourFolder)) return "cannot read " + (tourFolder / "tour.json").string();
  const std::string& scene = _store.tour().startScene;
  if (scene.empty()) return (tourFolder / "tour.json").string() + " names no start scene";
  if (!_store.LoadScene(scene).read) return "cannot read the start scene " + (tourFolder / scene).string();
  // The device position comes from the script alone, never from this machine's gpsd.
  for (auto* service : _world.FindObjectsOfType<geo::LocationService>(true))
    service->SetSource(std::make_unique<geo::ScriptedLocationSource>());
  return std::nullopt;
}

ScenarioResult ScenarioRunner::Run(const ScenarioScript& script) {
  // The counts start afresh, so one runner can play several scripts. The state of the world is not
  // reset and carries over from one to the next.
  _result = {};
  for (const ScenarioStep& step : script.steps) {
    // A skipped step is not counted in stepsRun, while a failed one is: of five steps with one
    // skipped and one failed, four count as run.
    if (step.desktopOnly && kRunsInBrowser) continue;
    try {
      RunStep(step, script.frameStep);
    } catch (const StepFailure& failure) {
      // What the step did before it failed stays done, and the steps after it run on that state.
      Fail(step, {{"error", failure.error}});
    }
    ++_result.stepsRun;
  }
  _out.flush();
  return _result;
}

void ScenarioRunner::RunStep(const ScenarioStep& step, float frameStep) {
  using Kind = ScenarioStep::Kind;
  Input& input = Input::Of(_world);
  switch (step.kind) {
    case Kind::Label:
      // A label runs no frame, so it can stand between two steps without changing their timing.
      return;
    case Kind::Frames:
      return Frames(step.frames, frameStep);
    case Kind::PointerDown:
      // The frame after an injected event lets the scene react before the next step injects
      // another, so two events of a script do not fall into one frame.
      input.InjectPointerDown(ScreenPointOf(step.at), step.button);
      return Frames(1, frameStep);
    case Kind::PointerMove:
      input.InjectPointerMove(ScreenPointOf(step.at));
      return Frames(1, frameStep);
    case Kind::PointerUp:
      input.InjectPointerUp(ScreenPointOf(step.at), step.button);
      return Frames(1, frameStep);
    case Kind::TouchDown:
      input.InjectTouchDown(step.finger, ScreenPointOf(step.at));
      return Frames(1, frameStep);
    case Kind::TouchMove:
      input.InjectTouchMove(step.finger, ScreenPointOf(step.at));
      return Frames(1, frameStep);
    case Kind::TouchUp:
      input.InjectTouchUp(step.finger, ScreenPointOf(step.at));
      return Frames(1, frameStep);
    case Kind::Tap:
      return Press(step.at, step.button, frameStep);
    case Kind::Drag: {
      // Both ends are found before the button goes down. A missing target therefore fails the step
      // without leaving a button held, and an end object that moves during the drag does not bend
      // its path.
      const Vector2 from = ScreenPointOf(step.at), to = ScreenPointOf(step.to);
      input.InjectPointerDown(from, step.button);
      Frames(1, frameStep);
      for (int i = 1; i <= step.frames; ++i) {
        // From (0, 0) to (100, 0) in 4 frames the pointer moves to 25, 50, 75 and 100, which with
        // press and release makes 6 frames. With 0 frames the loop is skipped and the release
        // alone carries the end point.
        input.InjectPointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(step.frames)));
        Frames(1, frameStep);
      }
      input.InjectPointerUp(to, step.button);
      return Frames(1, frameStep);
    }
    case Kind::Wheel:
      // The target is optional: without one the wheel turns wherever the pointer was left.
      if (step.at.point || !step.at.object.is_null()) input.InjectPointerMove(ScreenPointOf(step.at));
      input.InjectWheel(step.notches);
      return Frames(1, frameStep);
    case Kind::Key:
      input.InjectKeyDown(step.key);
      Frames(1, frameStep);
      input.InjectKeyUp(step.key);
      return Frames(1, frameStep);
    case Kind::Gyroscope:
      input.InjectGyroscopeAttitude(step.attitude);
      return Frames(1, frameStep);
    case Kind::ReplayTrack:
      return ReplayTrack(step);
    case Kind::Location:
      SetLocation(step.location);
      return Frames(1, frameStep);
    case Kind::Call:
      // Call and Set run no frame of their own, so an effect that the scene works out during a
      // frame shows only after a later step that runs one.
      return Call(step);
    case Kind::Set:
      return Set(step);
    case Kind::Screenshot:
      return Screenshot(step);
    case Kind::Dump:
      return Dump(step);
    case Kind::Expect:
      return Expect(step);
    case Kind::WaitFor:
      return WaitFor(step, frameStep);
    case Kind::ExpectLog:
      return ExpectLog(step);
    case Kind::Screen:
      ChangeScreen(step);
      return Frames(1, frameStep);
  }
}

// As a phone turned or a window resized: the window's drawable takes the
// new size, and the layouts follow at once.
void ScenarioRunner::ChangeScreen(const ScenarioStep& step) {
  Screen& screen = Screen::Of(_world);
  const float was = screen.devicePixelRatio();
  const float ratio = step.devicePixelRatio.value_or(was);
  // Sizes and insets in a script are in units that do not depend on the pixel ratio, and what a
  // step leaves out keeps its present value in those units. An 800 x 600 pixel screen at ratio 2
  // is 400 x 300 units; changing the ratio alone to 3 makes it 1200 x 900 pixels.
  const Vector2 units = step.screenSize.value_or(Vector2(screen.width(), screen.height()) / was);
  const ScreenInsets insets = step.safeArea.value_or(screen.safeAreaInsets().ScaledBy(1 / was));
  const int width = static_cast<int>(std::lround(units.x * ratio)), height = static_cast<int>(std::lround(units.y * ratio));
  // The range is tested before Resize is called, and Screen is changed only after Resize has
  // succeeded, so a refused size leaves the screen's values as they were.
  if (width < 1 || height < 1 || width > 8192 || height > 8192 || !_window.Resize(width, height))
    throw StepFailure{"the window cannot be " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels (1 to 8192 a side)"};
  screen.SetDevicePixelRatio(ratio);
  screen.SetSafeAreaInsets(insets.ScaledBy(ratio));
  // The size is read back from the window, so that Screen agrees with what the window reports and
  // not merely with what was asked.
  screen.SetSize(_window.width(), _window.height());
}

void ScenarioRunner::Frames(int count, float frameStep) {
  TextureLoader& loader = TextureLoader::Of(_world);
  for (int i = 0; i < count; ++i) {
    // A script's frames are tour time: the pictures asked for decode within
    // the frame step that follows, so what a frame shows (how long a cover
    // holds for its pictures, say) is the same on every machine.
    loader.WaitIdle();
    _window.PumpEvents(nullptr);  // the script is the only input
    // The clock moves before the step and by the same amount, so code that reads the clock during
    // the frame finds the time this frame stands for.
    _clock->Advance(std::chrono::duration<double>(frameStep));
    _world.Step(frameStep);
  }
}

void ScenarioRunner::Press(const ScreenTarget& at, int button, float frameStep) {
  // Found once for both events: an object that moves in reaction to the press is still released at
  // the point where it was pressed.
  const Vector2 point = ScreenPointOf(at);
  Input::Of(_world).InjectPointerDown(point, button);
  Frames(1, frameStep);
  Input::Of(_world).InjectPointerUp(point, button);
  Frames(1, frameStep);
}

Vector2 ScenarioRunner::ScreenPointOf(const ScreenTarget& target) {
  // A point given outright wins over an object and is used as it is.
  if (target.point) return *target.point;
  Object& found = Target(target.object);
  // An $object reference names an object or one of its components.
  auto* component = dynamic_cast<Component*>(&found);
  GameObject& object = component ? component->gameObject() : dynamic_cast<GameObject&>(found);
  try {
    // The offset is given in units and scaled to pixels: 10 at a pixel ratio of 2 moves the point
    // by 20.
    return ScreenPointOf(_world, object, target.anchor) + target.offset * Screen::Of(_world).devicePixelRatio();
  } catch (const std::runtime_error& error) {
    // The static overload knows nothing of steps and throws runtime_error, which Run does not
    // catch; here it becomes a failure of this step.
    throw StepFailure{error.what()};
  }
}

namespace {

// A map marker's object is drawn by the map, at its marker's point.
std::optional<Vector2> MarkerPoint(GameObject& object) {
  // Only an object directly below the one that holds the MarkerManager can be a marker's. Where a
  // link is missing the answer is nullopt, and the caller goes on to the object's own position.
  Transform* parent = object.transform().parent();
  auto* markers = parent ? parent->gameObject().GetComponent<geo::MarkerManager>() : nullptr;
  const geo::Map* map = markers ? markers->map() : nullptr;
  if (!map) return std::nullopt;
  for (const auto& marker : markers->markers())
    if (marker->instance() == &object) return map->ScreenPoint(geo::GeoPosition::FromVector(marker->position()));
  return std::nullopt;
}

}  // namespace

Vector2 ScenarioRunner::ScreenCentreOf(World& world, GameObject& object) { return ScreenPointOf(world, object, std::nullopt); }

Vector2 ScenarioRunner::ScreenPointOf(World& world, GameObject& object, const std::optional<Vector2>& anchor) {
  const std::string name = "\"" + PathOf(object) + "\"";
  if (!object.activeInHierarchy()) throw std::runtime_error(name + " is not active, so it is not on the screen");
  auto* rect = dynamic_cast<ui::RectTransform*>(&object.transform());
  if (anchor && !rect) throw std::runtime_error(name + " has no UI rectangle for an anchor to be in");
  // Asked before the transform is looked at, because the map decides where a marker appears.
  if (auto marker = MarkerPoint(object)) return *marker;
  // The fallback for an object with no rectangle, box or mesh. The branches below replace it with
  // the middle of what can be seen or hit, which may lie away from the pivot.
  Vector3 centre = object.transform().position();
  Camera* camera = nullptr;
  if (rect) {
    // Changes made since the last layout would otherwise leave the corners at their old places,
    // and the event would miss.
    ui::UISystem::Of(world).UpdateLayout();
    auto corners = rect->GetWorldCorners();
    const Vector2 at = anchor.value_or(Vector2(0.5f, 0.5f));
    // Corners 0 and 2 are opposite, so the anchor blends between them: with (100, 50) and (300,
    // 150), an anchor of (0.25, 0.5) gives (150, 100). Without an anchor it is the centre.
    centre = corners[0] + (corners[2] - corners[0]) * Vector3(at, 0);
    ui::Canvas* canvas = object.GetComponentInParent<ui::Canvas>();
    if (!canvas) throw std::runtime_error(name + " has a UI rectangle but no canvas above it");
    ui::Canvas& root = canvas->rootCanvas();
    // On an overlay canvas the corners are already screen points, so no camera takes part.
    if (root.renderMode == ui::Canvas::RenderMode::ScreenSpaceOverlay) return Vector2(centre.x, centre.y);
    // This may leave camera null, as a world space canvas does; the viewing camera is then used
    // below.
    if (root.renderMode == ui::Canvas::RenderMode::ScreenSpaceCamera) camera = root.worldCamera.get();
  } else if (auto* box = object.GetComponent<BoxCollider>()) {
    // The box centre is in the object's local space and has to go through its transform, as does
    // the centre of the mesh bounds.
    centre = object.transform().TransformPoint(box->center());
  } else if (auto* filter = object.GetComponent<MeshFilter>(); filter && filter->mesh()) {
    centre = object.transform().TransformPoint(filter->mesh()->bounds().center);
  }
  if (!camera) camera = Camera::viewing(world);
  if (!camera) throw std::runtime_error("no camera shows " + name);
  Vector3 screen = camera->WorldToScreenPoint(centre);
  // Written as a negated test so that a depth that is not a number is refused as well. A point
  // behind the camera would still give x and y, but not a place where the object is seen.
  if (!(screen.z > 0)) throw std::runtime_error(name + " is behind the camera");
  return Vector2(screen.x, screen.y);
}

Object& ScenarioRunner::Target(const Json& reference) {
  Problems problems;
  reflect::Resolution found = SceneReferences(_store, problems).Find(reference);
  // The reference is looked up anew for each step that needs it, so a script can name objects that
  // earlier steps created. A miss ends the step, so callers can use the result without a test.
  if (!found.object) throw StepFailure{found.error};
  return *found.object;
}

void ScenarioRunner::SetLocation(Vector2 location) {
  auto services = _world.FindObjectsOfType<geo::LocationService>(true);
  if (services.empty()) throw StepFailure{"no LocationService in the scene"};
  for (auto* service : services) {
    auto* scripted = dynamic_cast<geo::ScriptedLocationSource*>(service->source());
    // Another kind of source, such as the replay set by ReplayTrack, is replaced, which ends that
    // replay. The raw pointer is taken before the service receives ownership; a source that is
    // already scripted is kept and gets one more position.
    if (!scripted) {
      auto source = std::make_unique<geo::ScriptedLocationSource>();
      scripted = source.get();
      service->SetSource(std::move(source));
    }
    scripted->Push({location.x, location.y});
  }
}

void ScenarioRunner::ReplayTrack(const ScenarioStep& step) {
  auto services = _world.FindObjectsOfType<geo::LocationService>(true);
  if (services.empty()) throw StepFailure{"no LocationService in the scene"};
  geo::Track track;
  try {
    // The file is looked for in the tour folder. Loading comes before any service is touched, so a
    // bad track leaves the present sources in place.
    track = geo::Track::Load(_store.folder() / step.file);
  } catch (const geo::TrackError& error) {
    throw StepFailure{error.what()};
  }
  for (auto* service : services) service->SetSource(std::make_unique<geo::TrackReplaySource>(track, step.speed));
}

void ScenarioRunner::Call(const ScenarioStep& step) {
  Object& target = Target(step.target);
  const reflect::ClassInfo* info = reflect::Registry::Instance().ClassOf(target);
  const reflect::MethodInfo* method = info ? info->FindMethod(step.member) : nullptr;
  if (!method) throw StepFailure{"unknown method \"" + step.member + "\" of " + ClassNameOf(target)};
  const std::string called = "the method \"" + step.member + "\" of " + ClassNameOf(target);
  // A mismatch between the script and the method is refused before anything is called: a
  // superfluous argument is not silently dropped, and a missing one is not passed as null.
  if (method->arity() == 0 && step.value) throw StepFailure{called + " takes no argument"};
  if (method->arity() == 1 && !step.value)
    throw StepFailure{called + " takes " + method->argument()->typeName + ": give it an \"arg\""};
  // Holds a value whose type only the reflection data knows. The shared pointer keeps it alive
  // during the call and destroys it as its real type; it stays null for a method without an
  // argument.
  std::shared_ptr<void> argument;
  if (step.value) {
    Problems problems;
    SceneReferences context(_store, problems);
    argument = method->argument()->read(*step.value, context);
    // Finish comes before the test, so problems it adds count too, and the method is not called
    // with a half-read argument.
    context.Finish();
    if (!problems.empty()) throw StepFailure{"arg: " + ProblemText(problems)};
  }
  try {
    method->Invoke(target, argument.get());
  } catch (const std::exception& error) {
    // Run catches StepFailure alone, so a standard exception from the method is turned into one;
    // the script then goes on.
    throw StepFailure{called + " failed: " + error.what()};
  }
}

void ScenarioRunner::Set(const ScenarioStep& step) {
  // A Set step has to carry a value, which is read here without a test.
  if (std::optional<std::string> failure = SetMember(_store, Target(step.target), step.member, *step.value))
    throw StepFailure{*failure};
}

std::optional<std::string> ScenarioRunner::SetMember(AssetStore& store, Object& target, const std::string& member,
                                                     const Json& value) {
  const reflect::ClassInfo* info = reflect::Registry::Instance().ClassOf(target);
  const reflect::FieldInfo* field = info ? info->FindField(member) : nullptr;
  if (!field) return "unknown field \"" + member + "\" of " + ClassNameOf(target);
  Problems problems;
  SceneReferences context(store, problems);
  // The field may belong to a base class, so the object is first cast to the class that owns the
  // field.
  field->Read(field->owner().CastObject(target), value, context);
  context.Finish();
  if (!problems.empty()) return "value: " + ProblemText(problems);
  return std::nullopt;
}

Json ScenarioRunner::FieldValue(const ScenarioStep& step) {
  // Whether the target is there at all: a label gone, a view not made yet.
  if (step.member == "exists") {
    Problems problems;
    return SceneReferences(_store, problems).Find(step.target).object != nullptr;
  }
  Object& target = Target(step.target);
  if (std::optional<Json> value = MemberValue(_store, target, step.member)) return *value;
  throw StepFailure{"unknown field \"" + step.member + "\" of " + ClassNameOf(target)};
}

std::optional<Json> ScenarioRunner::MemberValue(AssetStore& store, Object& target, const std::string& member) {
  const reflect::ClassInfo* info = reflect::Registry::Instance().ClassOf(target);
  // The first match wins: a reflected field, then a getter, then the basic facts of a GameObject.
  // With nullopt the caller words the error, since only it knows how to report one.
  SceneReferenceWriter writer(store);
  if (const reflect::FieldInfo* field = info ? info->FindField(member) : nullptr)
    return field->Write(field->owner().CastObject(target), writer);
  if (const reflect::GetterInfo* getter = info ? info->FindGetter(member) : nullptr) return getter->Write(target, writer);
  if (auto* object = dynamic_cast<GameObject*>(&target)) {
    Json fields = ObjectFields(*object);
    if (fields.contains(member)) return fields[member];
  }
  return std::nullopt;
}

void ScenarioRunner::Dump(const ScenarioStep& step) {
  Object& target = Target(step.target);
  const reflect::ClassInfo* info = reflect::Registry::Instance().ClassOf(target);
  SceneReferenceWriter writer(_store);
  Json fields = Json::object();
  if (auto* object = dynamic_cast<GameObject*>(&target)) fields = ObjectFields(*object);
  if (info) {
    Json written = info->WriteFields(target, writer);
    // Reflected fields are laid over the basic facts, so on equal names the dump shows the value
    // that MemberValue would return.
    for (auto& [key, value] : written.items()) fields[key] = value;
  }
  Report(step, {{"dump", step.target}, {"class", ClassNameOf(target)}, {"fields", fields}});
}

void ScenarioRunner::Expect(const ScenarioStep& step) {
  Json actual = FieldValue(step);
  // A mismatch goes straight to Fail and is not thrown, so that the line can show the expected and
  // the actual value side by side.
  if (Matches(*step.value, actual, step.tolerance)) return;
  Json details = {{"target", step.target}, {"field", step.member}, {"expected", *step.value}, {"actual", actual}};
  if (step.tolerance > 0) details["tolerance"] = step.tolerance;
  Fail(step, std::move(details));
}

// Frames run, each after waiting a little for network activity, until the
// value is the one expected or the wall-clock limit is reached.
void ScenarioRunner::WaitFor(const ScenarioStep& step, float frameStep) {
  // Measured on the real clock, because network answers arrive in real time while the manual clock
  // only moves with the frames.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(step.wait);
  WebClient& client = WebClient::Of(_world);
  // The value is tested first, so one that already matches costs no frame. A missing target throws
  // out of FieldValue and ends the wait at once, except when the member is "exists", which suits
  // waiting for an object to appear.
  while (!Matches(*step.value, FieldValue(step), step.tolerance) && std::chrono::steady_clock::now() < deadline) {
    client.WaitForActivity(std::chrono::milliseconds(20));
    Frames(1, frameStep);
  }
  // Looks once more, so a value that came with the last frame passes, and a timeout is reported
  // like any failed expectation.
  Expect(step);
}

void ScenarioRunner::ExpectLog(const ScenarioStep& step) {
  const std::vector<LogEntry>& entries = _log.entries();
  // Starts after the last line matched, so expectations have to follow the order of the log: once
  // the third line has matched, a later step cannot find the second. A failed search leaves the
  // mark where it was.
  for (std::size_t i = _logChecked; i < entries.size(); ++i) {
    const LogEntry& entry = entries[i];
    if (step.level && entry.level != *step.level) continue;
    bool matched = step.prefix ? entry.message.starts_with(step.message) : entry.message == step.message;
    if (!matched) continue;
    _logChecked = i + 1;  // the next expectation looks after this line
    return;
  }
  Json recent = Json::array();
  const std::size_t last = entries.size() > kLogLinesShown ? entries.size() - kLogLinesShown : 0;
  // Shows the newest lines not yet passed by a match. With 12 entries last is 7; if the mark is at
  // 9, only entries 9 to 11 are listed.
  for (std::size_t i = std::max(_logChecked, last); i < entries.size(); ++i)
    recent.push_back({{"level", LevelName(entries[i].level)}, {"message", entries[i].message}});
  Json details = {{step.prefix ? "prefix" : "message", step.message}};
  if (step.level) details["level"] = LevelName(*step.level);
  details["recent"] = std::move(recent);
  Fail(step, std::move(details));
}

void ScenarioRunner::Screenshot(const ScenarioStep& step) {
  const std::filesystem::path file = _options.outputFolder / step.file;
  std::error_code error;
  // The overload with an error code does not throw, so trouble here does not end the step by
  // itself.
  std::filesystem::create_directories(file.parent_path(), error);
  try {
    // Pictures first drawn now decode on workers and would show black for
    // some frames, as many as this machine's speed makes: the picture is
    // taken once everything drawn is decoded, so a run shows the same on
    // every machine.
    _renderer.DrawFrame();
    TextureLoader& loader = TextureLoader::Of(_world);
    loader.WaitIdle();
    // No world step runs between the two drawings, so the decoded pictures have to be applied by
    // hand.
    loader.ApplyFinished();
    _renderer.SaveScreenshot(file);
  } catch (const ImageError& failure) {
    throw StepFailure{failure.what()};
  }
}

void ScenarioRunner::Report(const ScenarioStep& step, Json line) {
  Json full = {{"step", step.index}};
  if (step.label) full["label"] = *step.label;
  // Copied last, so a key in the line replaces a step or label entry of the same name.
  for (auto& [key, value] : line.items()) full[key] = value;
  _out << DumpJson(full) << "\n";
}

void ScenarioRunner::Fail(const ScenarioStep& step, Json details) {
  // Counts and reports but does not throw, so the caller has to return by itself after calling it.
  ++_result.failures;
  Json line = {{"failed", step.action}};
  for (auto& [key, value] : details.items()) line[key] = value;
  Report(step, std::move(line));
}

}  // namespace engine
