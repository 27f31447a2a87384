/*
 * Turns the arguments into options, chooses between a window and the offscreen demo, and drives
 * the tour frame by frame. RunTour hands Parse and RunOrDemo to the shared command-line helper;
 * RunOrDemo settles the tour folder and goes on to RunDemo or Run. Run owns what outlives a reload
 * (the window, the visitor's place and the frame count) and calls Open in a loop, each call
 * building a new World. Open's Outcome tells Run whether to stop, read the tour again or, after a
 * failed reload, wait for a change.
 */
#include "app/RunCommand.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "app/AuthorMode.h"
#include "app/CommandLine.h"
#include "app/DefaultTour.h"
#include "app/DemoCommand.h"
#include "app/GraphicsDrivers.h"
#include "app/KeyboardShortcuts.h"
#include "app/StreetViewOptions.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/ParseNumber.h"
#include "engine/geo/LocationService.h"
#include "engine/geo/LocationSettings.h"
#include "engine/geo/ScriptedLocationSource.h"
#include "engine/geo/MapRenderer.h"
#include "engine/input/Input.h"
#include "engine/platform/FileWatcher.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRenderer.h"
#include "src/data/Content.h"
#include "src/data/EnumNames.h"
#include "src/data/Localization.h"

namespace promenade {

namespace {

namespace fs = std::filesystem;
using Language = Localization::Language;
using Audience = Content::Audience;
using engine::geo::LocationSettings;

constexpr std::string_view kUsage =
    "Usage: promenade run [tour-folder] [options]\n"
    "\n"
    "Opens the tour's start scene in a window, at the display's refresh rate. Mouse, wheel and touch\n"
    "as the tour wires them; the arrow keys turn the view, Escape goes back, F11 switches full screen.\n"
    "Without a display it plays the tour's demo offscreen instead (see promenade demo --help).\n"
    "\n"
    "  tour-folder            default: the demo tour ($PROMENADE_TOURS/demo, the installed one, or tours/demo)\n";
// Apart from kUsage so that RunTour can put the shared screen options between the two.
constexpr std::string_view kOptionsUsage =
    "  --fullscreen           start full screen\n"
    "  --language L           fr, en, de, es or it (or FRENCH...): one the tour offers (default: the tour's)\n"
    "  --audience A           adult or child (default: adult)\n"
    "  --location S           where the device position comes from (default: as the tour's scene says):\n"
    "                           gpsd[:HOST[:PORT]]  the gpsd daemon (default localhost:2947)\n"
    "                           track:FILE          a recorded GPX or NMEA track, replayed\n"
    "                           none                no position at all\n"
    "                           LON,LAT             a fixed position, in degrees (4.8357,45.7640)\n"
    "  --speed N              the track's replay pace (default: 1, as recorded; 2 twice as fast)\n"
    "  --frames N             run N frames of 1/60 s, then stop (offscreen without a display)\n"
    "  --screenshot FILE      with --frames: write the last frame to a PNG file\n"
    "  --author               author mode: the pan and tilt under the pointer shown live, a click printing\n"
    "                           the hotspot location there, L over the map moving the visitor there, the tour\n"
    "                           read again in place when one of its files changes\n"
    "  --verbose              also write the information lines of the log (warnings and errors always show)\n"
    "  -o DIR                 where the demo played without a display writes (default: out/demo)\n"
    "  --streetview-host URL  every host of the street-level panorama service (default: its public hosts)\n"
    "  --streetview-key-file FILE  the service's API key, read from a file (default: $PROMENADE_STREETVIEW_KEY)\n";

constexpr float kScriptedFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;  // a stall (a breakpoint, a dragged window) is not a jump in time

// What Parse gathers. The optional members stay empty when their option is absent, which leaves
// the tour's or the scene's own choice in force.
struct RunOptions {
  fs::path tourFolder;  // empty: the demo tour
  ScreenOptions screen;
  bool fullscreen = false;
  std::optional<Language> language;
  Audience audience = Audience::ADULT;
  std::optional<LocationSettings> location;  // none: as the scene says
  // When set, `location` holds the settings of "none", and the position is pushed into that
  // scripted source after the first frame.
  std::optional<engine::geo::GeoPosition> fixedPosition;  // --location LON,LAT
  bool author = false;
  std::optional<double> speed;
  int frames = 0;  // 0: real time until the window closes
  fs::path screenshot;
  fs::path demoOutput = "out/demo";
  bool verbose = false;
  StreetViewOptions streetView;
};

struct LanguageName {
  std::string_view code;
  Language language;
};
constexpr std::array<LanguageName, 5> kLanguages = {{{"fr", Language::FRENCH},
                                                     {"en", Language::ENGLISH},
                                                     {"de", Language::GERMAN},
                                                     {"es", Language::SPANISH},
                                                     {"it", Language::ITALIAN}}};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter matters: tolower() is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// Matches the short code or the enum member's name, whatever the case, so "FR" and "French" both
// give FRENCH.
std::optional<Language> LanguageNamed(std::string_view name) {
  const std::string lower = Lower(name);
  for (const LanguageName& entry : kLanguages)
    if (lower == entry.code || lower == Lower(MemberName(entry.language))) return entry.language;
  return std::nullopt;
}

// "LON,LAT" in degrees, each within its range.
std::optional<engine::geo::GeoPosition> PositionNamed(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<double> longitude = engine::ParseDouble(text.substr(0, comma));
  const std::optional<double> latitude = engine::ParseDouble(text.substr(comma + 1));
  // The comparisons are negated rather than turned round so that NaN, for which each comparison is
  // false, is refused too.
  if (!longitude || !latitude || !(std::abs(*longitude) <= 180) || !(std::abs(*latitude) <= 90)) return std::nullopt;
  return engine::geo::GeoPosition{*longitude, *latitude};
}

// gpsd[:HOST[:PORT]], track:FILE or none.
std::optional<LocationSettings> LocationNamed(std::string_view text) {
  LocationSettings settings;
  // Without a colon find() gives npos and `kind` is the whole text. "gpsd:box:2948" splits into
  // kind "gpsd" and rest "box:2948", then into host "box" and port "2948".
  const std::string_view kind = text.substr(0, text.find(':'));
  const std::string_view rest = kind.size() < text.size() ? text.substr(kind.size() + 1) : std::string_view();
  if (kind == "gpsd") {
    settings.source = LocationSettings::Source::Gpsd;
    const std::string_view host = rest.substr(0, rest.find(':'));
    // An empty host keeps the default, so "gpsd::2948" changes the port alone.
    if (!host.empty()) settings.gpsdHost = host;
    if (host.size() < rest.size()) settings.gpsdPort = rest.substr(host.size() + 1);
    // A colon with nothing after it, as in "gpsd:box:", leaves the port empty and is refused.
    if (settings.gpsdPort.empty()) return std::nullopt;
  } else if (kind == "track" && !rest.empty()) {
    settings.source = LocationSettings::Source::TrackFile;
    // Resolved against the current folder now, so the path no longer depends on where it is used.
    // A bare "track:" does not get here and is refused below.
    settings.trackFile = fs::absolute(fs::path(rest)).string();
  } else if (text == "none") {
    settings.source = LocationSettings::Source::Scripted;
  } else {
    return std::nullopt;
  }
  return settings;
}

// Reads the options; on a refusal `problem` says why.
std::optional<RunOptions> Parse(int argc, char** argv, std::string& problem) {
  // Options that take the next argument as their value, whatever it looks like: "-o --author"
  // names a folder called "--author". An option with a value must be listed here as well as
  // handled in the chain below, or its value arrives empty.
  const std::initializer_list<std::string_view> kValued = {"--size",     "--dpr",   "--safe-area", "--language",
                                                           "--audience", "--location", "--speed", "--frames",
                                                           "--screenshot", "-o",   "--streetview-host", "--streetview-key-file"};
  RunOptions options;
  bool folderGiven = false;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool valued = std::find(kValued.begin(), kValued.end(), argument) != kValued.end();
    if (valued && i + 1 >= argc) {
      problem = ArgumentProblem(argument, kValued);
      return std::nullopt;
    }
    const std::string_view value = valued ? std::string_view(argv[++i]) : std::string_view();
    // Sets `problem` and returns nullopt, so that a branch can refuse in a single return
    // statement.
    auto refuse = [&](const std::string& expected) {
      problem = std::string(argument) + " takes " + expected + ", not \"" + std::string(value) + "\"";
      return std::nullopt;
    };
    // True means that the argument was a screen option, even one whose value was refused;
    // `problem` tells the two apart.
    if (ReadScreenOption(argument, value, options.screen, problem)) {
      if (!problem.empty()) return std::nullopt;
    } else if (argument == "--fullscreen") {
      options.fullscreen = true;
    } else if (argument == "--author") {
      options.author = true;
    } else if (argument == "--verbose") {
      options.verbose = true;
    } else if (argument == "--language") {
      options.language = LanguageNamed(value);
      if (!options.language) return refuse("fr, en, de, es or it");
    } else if (argument == "--audience") {
      if (value != "adult" && value != "child") return refuse("adult or child");
      options.audience = value == "child" ? Audience::CHILD : Audience::ADULT;
    } else if (argument == "--location") {
      options.fixedPosition = PositionNamed(value);
      // A fixed position is tried first and runs on the settings of "none". Both fields are set
      // each time, so a later --location fully replaces an earlier one.
      options.location = options.fixedPosition ? LocationNamed("none") : LocationNamed(value);
      if (!options.location) return refuse("gpsd[:HOST[:PORT]], track:FILE, none or LON,LAT");
    } else if (argument == "--speed") {
      options.speed = ParsePositive(value);
      if (!options.speed) return refuse("a replay pace above 0");
    } else if (argument == "--frames") {
      auto frames = ParseCount(value);
      if (!frames) return refuse("a number of frames above 0");
      options.frames = *frames;
    } else if (argument == "--screenshot") {
      options.screenshot = value;
    } else if (argument == "-o") {
      options.demoOutput = value;
    } else if (argument == "--streetview-host") {
      if (auto refused = StreetViewHostProblem(std::string(value))) {
        problem = *refused;
        return std::nullopt;
      }
      options.streetView.host = value;
    } else if (argument == "--streetview-key-file") {
      options.streetView.keyFile = value;
    } else if (!argument.starts_with("-") && !folderGiven) {
      options.tourFolder = argument;
      // From here on another plain argument falls through to the refusal below.
      folderGiven = true;
    } else {
      problem = ArgumentProblem(argument, kValued);
      return std::nullopt;
    }
  }
  // Checked after the loop so that --speed may come before or after the --location it belongs to.
  if (options.speed) {
    if (!options.location || options.location->source != LocationSettings::Source::TrackFile) {
      problem = "--speed is the pace of a track: give --location track:FILE with it";
      return std::nullopt;
    }
    options.location->replaySpeed = *options.speed;
  }
  if (auto refused = ScreenOptionsProblem(options.screen)) {
    problem = *refused;
    return std::nullopt;
  }
  // Zero frames means running in real time, where no last frame is set in advance.
  if (!options.screenshot.empty() && options.frames == 0) {
    problem = "--screenshot writes the last of a number of frames: give --frames N with it";
    return std::nullopt;
  }
  return options;
}

// Frame time: fixed for a scripted number of frames, else the wall clock's.
class FrameTimer {
 public:
  // Counting starts here, so the time spent loading the scene before the timer is made is not part
  // of the first frame.
  FrameTimer(const engine::World& world, bool scripted) : _world(world), _scripted(scripted), _last(world.clock().Now()) {}
  // Seconds to advance the world by. In real time a negative difference becomes 0 and a long one
  // is cut: after a stall of 2.5 s this returns 0.1, and since `_last` has moved to now, the other
  // 2.4 s are dropped rather than caught up.
  float Next() {
    if (_scripted) return kScriptedFrame;
    auto now = _world.clock().Now();
    float elapsed = std::chrono::duration<float>(now - _last).count();
    _last = now;
    return std::min(std::max(elapsed, 0.0f), kLongestFrame);
  }

 private:
  // Held by reference: the world must outlive the timer, as it does in Open, where it is declared
  // first.
  const engine::World& _world;
  bool _scripted;
  engine::WallClock::TimePoint _last;
};

// The language asked for, if the tour offers it; else why not.
std::optional<std::string> ChooseLanguage(Language language) {
  // Found once the tour's assets are open, so this has to run after AssetStore::Open.
  engine::Ref<Localization> settings = Localization::Instance();
  if (!settings) return "the tour has no language settings (a Localization asset), so --language cannot apply";
  if (!settings->_availableLanguages.contains(language)) {
    std::string offered;
    for (Language available : settings->_availableLanguages) offered += (offered.empty() ? "" : ", ") + MemberName(available);
    return "the tour does not offer " + MemberName(language) + "; it offers " + offered;
  }
  settings->SetCurrentLanguage(language);
  return std::nullopt;
}

// Gives the same settings to each location service found. A scene without one draws a warning and
// the run goes on.
void ChooseLocation(engine::World& world, const LocationSettings& settings, std::ostream& err) {
  auto services = world.FindObjectsOfType<engine::geo::LocationService>(true);
  if (services.empty()) err << "promenade run: the start scene has no location service; --location has no effect\n";
  for (auto* service : services) service->SetSettings(settings);
}

// Once the scene has started, so that what listens to the position has
// subscribed: a position that never moves is reported only once.
void ReportFixedPosition(engine::World& world, const engine::geo::GeoPosition& position) {
  for (auto* service : world.FindObjectsOfType<engine::geo::LocationService>(true))
    if (auto* fixed = dynamic_cast<engine::geo::ScriptedLocationSource*>(service->source())) fixed->Push(position);
}

// How an opening of the tour ended.
struct Outcome {
  // Ran ends the command with `status`; Reload asks for another opening and leaves `status`
  // unused; Refused ends the command, or waits for a change if the tour had been running before.
  enum class End { Ran, Reload, Refused } end;  // Refused: it could not open, or not start
  int status = 0;
};

// Opens the tour into a World of its own and runs it in the window (made at
// the first opening) until the window closes, the frames are done or, in
// author mode, a file of the tour changes. `place`: where a former opening
// was, to go back to once the scene has started.
Outcome Open(const RunOptions& options, const fs::path& tourFolder, std::optional<engine::Window>& window,
             std::optional<Place>& place, int& frame, std::ostream& out, std::ostream& err) {
  using End = Outcome::End;
  auto refuse = [&](const std::string& why, int status) {
    err << "promenade run: " << why << "\n";
    return Outcome{End::Refused, status};
  };
  // Local to this call, so a reload starts from an empty world while the caller's window stays
  // open.
  engine::World world;
  // Applied to each new world, so the key file is read again on a reload.
  if (auto problem = ApplyStreetViewOptions(options.streetView, world)) return refuse(*problem, 2);
  auto& store = engine::AssetStore::Of(world);
  store.SetStandardApp(StandardAppFolder());
  if (!store.Open(tourFolder)) return refuse(tourFolder.string() + " holds no readable tour.json", 1);
  if (store.tour().startScene.empty()) return refuse("the tour names no start scene", 2);
  // Comes after the store is open, because the tour brings the language settings, and before the
  // scene loads, so that the scene starts in the chosen language.
  if (options.language) {
    if (auto refused = ChooseLanguage(*options.language)) return refuse(*refused, 2);
  }
  Content::SetCurrentAudience(options.audience);
  // Made only once the tour has been read: its name is the title, and a tour refused above opens
  // no window. A reload keeps the window and its first title.
  if (!window) {
    try {
      window.emplace(engine::WindowOptions{.title = store.tour().name,
                                           .width = options.screen.size.width,
                                           .height = options.screen.size.height,
                                           .headless = std::nullopt,
                                           .vsync = true,
                                           .fullscreen = options.fullscreen});
    } catch (const engine::GraphicsUnavailable& error) {
      return refuse(std::string("cannot open a window: ") + error.what(), 1);
    }
    KeepGraphicsDriversLoaded();
    // The pixel size needs the window's own ratio, known only once it exists. Without a ratio
    // given by option, the window keeps the size it was made with.
    const ScreenSize pixels = options.screen.Pixels(window->pixelRatio());
    if (options.screen.devicePixelRatio) window->Resize(pixels.width, pixels.height);
  }
  options.screen.ApplyTo(world, window->pixelRatio());
  // These three refer to the world, or to the renderer before them. Being declared after it they
  // are destroyed first, in reverse order, so keep the order.
  engine::Renderer renderer(world, *window);
  engine::geo::MapRenderer maps(world, renderer);  // before the UI, which draws over the map
  engine::ui::UIRenderer ui(world, renderer);
  if (!store.LoadScene(store.tour().startScene).read)
    return refuse("cannot read the start scene " + (tourFolder / store.tour().startScene).string(), 2);
  // Follows LoadScene because it looks for the location services among the scene's objects.
  if (options.location) ChooseLocation(world, *options.location, err);
  AddKeyboardShortcuts(world, *window);
  AuthorMode* author = options.author ? &AddAuthorMode(world, tourFolder.string(), out, err) : nullptr;

  // A frame count also fixes the time step, so a run of 60 frames advances the world by one second
  // however long it takes.
  FrameTimer timer(world, options.frames > 0);
  engine::FramePacer pacer(window->refreshRate());
  const engine::TextureLoader& loader = engine::TextureLoader::Of(world);
  // `frame` belongs to the caller, so the count carries on over reloads instead of starting again.
  // `started` belongs to this opening and marks its first step.
  for (bool started = false; options.frames == 0 || frame < options.frames; ++frame) {
    if (!window->PumpEvents(&engine::Input::Of(world))) break;
    // A window moved to a display of another density takes its ratio.
    if (!options.screen.devicePixelRatio) options.screen.ApplyTo(world, window->pixelRatio());
    world.Step(timer.Next());
    // While pictures decode, frames faster than the display shows them only
    // slow the decoders down.
    pacer.EndFrame(loader.pending() > 0);
    // exchange() returns the old value, so the block runs once, right after the first Step, when
    // the scene has started and can take a position or a former place.
    if (!std::exchange(started, true)) {
      if (options.fixedPosition) ReportFixedPosition(world, *options.fixedPosition);
      if (place) RestorePlace(world, *place);
    }
    if (author && author->TakeReload()) {
      // Taken while this world still exists; returning destroys it, and the next opening restores
      // the place into its own world.
      place = CapturePlace(world);
      return {End::Reload};
    }
  }
  // Reached when the frames are done and also when the window was closed before that.
  if (!options.screenshot.empty()) renderer.SaveScreenshot(options.screenshot);
  // Problems the store recorded on the way do not stop the run but turn its exit status to 1.
  return {End::Ran, store.problems().empty() ? 0 : 1};
}

// A tour being written may not read for a while (a save in the middle of an
// edit): the window stays open until one of its files changes again. False
// when the window was closed meanwhile.
bool AwaitChange(const fs::path& tourFolder, engine::Window& window, std::ostream& err) {
  err << "promenade run: waiting for the tour's files to change\n";
  engine::FileWatcher watcher(tourFolder);
  for (;;) {
    // The refused opening's world is already gone, so there is no Input to fill; events are still
    // pumped to notice that the window was closed.
    if (!window.PumpEvents(nullptr)) return false;
    // Looks for changes about five times a second rather than spinning.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (!watcher.Changes().empty()) return true;
  }
}

int Run(const RunOptions& options, const fs::path& tourFolder, std::ostream& out, std::ostream& err) {
  // Checked once, before a window opens, so that a mistyped path ends the command with status 2 at
  // once.
  if (options.location && options.location->source == LocationSettings::Source::TrackFile &&
      !fs::is_regular_file(options.location->trackFile)) {
    err << "promenade run: no track file " << options.location->trackFile << "\n";
    return 2;
  }
  // Declared before the worlds so that it closes after them: a world's
  // texture loader threads made the window's shared contexts current, and
  // they must end while the graphics driver that owns their thread state is
  // loaded.
  std::optional<engine::Window> window;
  // Empty until the first reload, which is how the loop tells a refused first opening from a
  // refused reload.
  std::optional<Place> place;
  int frame = 0;
  for (;;) {
    const Outcome outcome = Open(options, tourFolder, window, place, frame, out, err);
    if (outcome.end == Outcome::End::Ran) return outcome.status;
    // Refused at the first opening: the run ends; on a reload: try again later.
    if (outcome.end == Outcome::End::Refused && (!place || !window || !AwaitChange(tourFolder, *window, err)))
      return outcome.status;
    // Reached straight after a reload request and also after a wait that ended in a change; either
    // way the loop opens the tour into a new world.
    err << "\rreading the tour again\n";
  }
}

// The window, or the demo offscreen when there is no display.
int RunOrDemo(const RunOptions& options, std::ostream& out, std::ostream& err) {
  // Set before the tour is looked up or opened, so that information lines from those steps are
  // held back too.
  if (!options.verbose) engine::SetConsoleLevel(engine::LogLevel::Warning);
  fs::path tourFolder = options.tourFolder;
  if (tourFolder.empty()) {
    TourLookup lookup = FindDefaultTour();
    if (!lookup.found) {
      err << "promenade run: " << lookup.FailureText() << "\n";
      return 2;
    }
    tourFolder = *lookup.found;
  }
  // With a frame count the run goes on to Run even without a display; only a real-time run turns
  // into the demo.
  if (options.frames == 0 && !engine::Window::HasDisplay()) {
    err << "promenade run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); playing the demo offscreen "
           "instead, into "
        << options.demoOutput.string() << "\n";
    return RunDemo({.tourFolder = tourFolder, .outputFolder = options.demoOutput, .track = {}, .screen = options.screen}, out, err);
  }
  return Run(options, tourFolder, out, err);
}

}  // namespace

int RunTour(int argc, char** argv, std::ostream& out, std::ostream& err) {
  // Static, so the text is put together once, at the first call.
  static const std::string usage = std::string(kUsage) + std::string(kScreenUsage) + std::string(kOptionsUsage);
  return RunCommandLine("run", usage, argc, argv, out, err, Parse,
                        [&](const RunOptions& options) { return RunOrDemo(options, out, err); });
}

}  // namespace promenade
