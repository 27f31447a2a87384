/*
 * Plays a tour's scripted demo in a headless window and leaves numbered pictures and a JSON
 * summary. RunDemoCommand parses the arguments, RunDemo picks the tour folder and turns known
 * exceptions into a status, and Play opens the tour, sets up the track and the output folder, then
 * hands the script to DemoPlayer. The runner prints into a string stream that DemoPlayer empties
 * after each step, which is how a failure finds its way into that step's record. The summary also
 * serves the next run, which reads from it the pictures to delete.
 */
#include "app/DemoCommand.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/DefaultTour.h"
#include "app/GraphicsDrivers.h"
#include "app/KeyboardShortcuts.h"
#include "app/OutputFile.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Clock.h"
#include "engine/geo/LocationService.h"
#include "engine/geo/Track.h"
#include "engine/geo/TrackReplaySource.h"
#include "engine/platform/Window.h"
#include "engine/reflect/Json.h"
#include "engine/scenario/ScenarioRunner.h"
#include "engine/scene/World.h"

namespace promenade {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUsage =
    "Usage: promenade demo [tour-folder] [-o <out-dir>] [--track <file>] [screen options]\n"
    "\n"
    "Plays the tour's demo offscreen: the scenario and the track that tour.json's \"demo\" names.\n"
    "Writes a numbered screenshot at each screenshot step and summary.json (docs/cli.md).\n"
    "  tour-folder     default: the demo tour ($PROMENADE_TOURS/demo, the installed one, or tours/demo)\n"
    "  -o <out-dir>    where the screenshots and summary.json go (default: out/demo)\n"
    "  --track <file>  replay this GPX or NMEA track instead of the tour's\n";
constexpr const char* kSummaryFile = "summary.json";
// A badly damaged track would otherwise flood the error output.
constexpr std::size_t kTrackProblemsShown = 5;

using engine::Json;
using Step = engine::ScenarioStep;

// Frame steps are floats: 0.05 reads 0.0500000007 as a double. Microseconds are plenty.
double Rounded(double seconds) { return std::round(seconds * 1e6) / 1e6; }

double SecondsBetween(engine::WallClock::TimePoint from, engine::WallClock::TimePoint to) {
  return Rounded(std::chrono::duration<double>(to - from).count());
}

// Letters, digits, '-' and '_'; anything else becomes one '-'.
std::string Slug(std::string_view text) {
  std::string slug;
  // Unsigned, because isalnum and tolower are undefined for negative values, which bytes of
  // accented letters can be.
  for (unsigned char c : text) {
    bool plain = std::isalnum(c) || c == '-' || c == '_';
    if (plain) {
      slug += static_cast<char>(std::tolower(c));
    } else if (!slug.empty() && slug.back() != '-') {
      slug += '-';
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug;
}

// The script's name for a picture without the number it may carry ("shots/02-map.png": "map").
std::string ShotName(const Step& step) {
  std::string stem = Slug(fs::path(step.file).stem().string());
  const std::size_t digits = stem.find_first_not_of("0123456789");
  // Drops the number only when a separator follows it. "02-map" becomes "map", while "3d-view" and
  // "2024" stay whole.
  if (digits != 0 && digits != std::string::npos && (stem[digits] == '-' || stem[digits] == '_')) stem.erase(0, digits + 1);
  // Reached when the step names no file, or one made of symbols alone.
  if (stem.empty() && step.label) stem = Slug(*step.label);
  return stem.empty() ? "screenshot" : stem;
}

std::string Numbered(std::size_t number, const std::string& name) {
  // Number 3 and "map" give "03-map.png". The zero keeps the files in step order when sorted by
  // name, up to 99 pictures.
  return (number < 10 ? "0" : "") + std::to_string(number) + "-" + name + ".png";
}

// A step's name in the summary: its label, else what it does.
std::string StepName(const Step& step, const std::string& screenshot) {
  if (step.label) return *step.label;
  if (!screenshot.empty()) return "screenshot " + screenshot;
  return step.action;
}

// The pictures a former run listed, so that a shorter run leaves none of them behind.
void RemoveFormerPictures(const fs::path& folder) {
  std::ifstream in(folder / kSummaryFile);
  if (!in) return;
  // Without exceptions, broken JSON gives a value that isn't an object, and nothing is removed.
  const Json former = Json::parse(in, nullptr, false);
  if (!former.is_object() || !former.contains("screenshots") || !former["screenshots"].is_array()) return;
  for (const Json& name : former["screenshots"]) {
    if (!name.is_string()) continue;
    const fs::path file(name.get<std::string>());
    // Only plain names of this folder's own pictures.
    if (file != file.filename() || file.extension() != ".png") continue;
    std::error_code error;
    // The error is ignored: a picture that is already gone needs no removing.
    fs::remove(folder / file, error);
  }
}

// One JSON line a step printed ("step", "label" and what it reports), as the summary tells it.
Json FailureOf(const std::string& line) {
  Json parsed = Json::parse(line, nullptr, false);
  // Null means that the line reports no failure.
  if (!parsed.is_object() || !parsed.contains("failed")) return nullptr;
  // The step's record carries its index and name already.
  parsed.erase("step");
  parsed.erase("label");
  return parsed;
}

std::optional<DemoOptions> Parse(int argc, char** argv, std::string& problem) {
  DemoOptions options;
  bool folderGiven = false;
  // Starts at 0, so argv holds the command's own arguments, without the program's name.
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool hasValue = i + 1 < argc;
    // An option that comes last has no value; it falls through to the final branch, where
    // ArgumentProblem says that it needs one.
    if ((argument == "-o" || argument == "--output") && hasValue) {
      options.outputFolder = argv[++i];
    } else if (argument == "--track" && hasValue) {
      options.track = argv[++i];
    } else if (hasValue && ReadScreenOption(argument, argv[i + 1], options.screen, problem)) {
      // ReadScreenOption returns true for a refused value too, and the text in problem tells them
      // apart. It is still empty on the way in, since each branch that fills it returns.
      if (!problem.empty()) return std::nullopt;
      ++i;
    } else if (!argument.starts_with("-") && !folderGiven) {
      options.tourFolder = argument;
      folderGiven = true;
    } else {
      // The list must name the options that take a value, or one given last would be called
      // unknown. A second folder ends up here as an unexpected argument.
      problem = ArgumentProblem(argument, {"-o", "--output", "--track", "--size", "--dpr", "--safe-area"});
      return std::nullopt;
    }
  }
  // Checked after the loop, because --size and --dpr may come in either order.
  if (auto refused = ScreenOptionsProblem(options.screen)) {
    problem = *refused;
    return std::nullopt;
  }
  return options;
}

// Plays a demo once its tour is open; the runner writes into `lines`.
class DemoPlayer {
 public:
  DemoPlayer(engine::ScenarioRunner& runner, std::ostringstream& lines, std::ostream& out)
      : _runner(runner), _lines(lines), _out(out) {}

  // Returns the number of failed steps.
  std::size_t Play(engine::ScenarioScript script, Json& summary) {
    // Comes before the loop, which reads _pictures by step index. The script is taken by value
    // because its file names are rewritten here.
    NumberScreenshots(script);
    const engine::WallClock clock;
    const auto start = clock.Now();
    const std::int64_t firstFrame = _runner.world().frameCount();
    Json steps = Json::array(), pictures = Json::array();
    std::size_t failures = 0;
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
      const Step& step = script.steps[i];
      const std::int64_t frames = _runner.world().frameCount();
      const auto began = clock.Now();
      // Each step runs as a script of its own, so that its frames, time and result can be measured
      // apart. The frame step is passed along each time to keep the game's clock the same.
      const engine::ScenarioResult result = _runner.Run({.frameStep = script.frameStep, .steps = {step}});
      const double wall = SecondsBetween(began, clock.Now());
      const std::int64_t ran = _runner.world().frameCount() - frames;
      Json record = {{"step", step.index},
                     {"name", StepName(step, _pictures[i])},
                     {"action", step.action.empty() ? "label" : step.action},
                     {"frames", ran},
                     {"gameSeconds", Rounded(static_cast<double>(ran) * script.frameStep)},
                     {"wallSeconds", wall},
                     {"passed", result.passed()}};
      if (!_pictures[i].empty()) record["screenshot"] = _pictures[i];
      // Called whether the step passed or not, as it also echoes the lines and empties the stream
      // for the next step.
      if (Json failure = TakeLines(); !failure.is_null()) record["failure"] = std::move(failure);
      // The record names the picture of a failed step too, but this list, which the next run
      // deletes from, holds those of passed steps.
      if (result.passed() && !_pictures[i].empty()) pictures.push_back(_pictures[i]);
      failures += result.failures;
      steps.push_back(std::move(record));
    }
    summary["passed"] = failures == 0;
    summary["failures"] = failures;
    summary["steps"] = std::move(steps);
    summary["screenshots"] = std::move(pictures);
    summary["frames"] = _runner.world().frameCount() - firstFrame;
    summary["gameSeconds"] = Rounded(static_cast<double>(_runner.world().frameCount() - firstFrame) * script.frameStep);
    summary["wallSeconds"] = SecondsBetween(start, clock.Now());
    return failures;
  }

 private:
  // Each screenshot step writes its numbered picture straight into the output folder.
  void NumberScreenshots(engine::ScenarioScript& script) {
    _pictures.assign(script.steps.size(), {});
    std::size_t number = 0;
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
      Step& step = script.steps[i];
      if (step.kind != Step::Kind::Screenshot) continue;
      // Counts screenshot steps alone, so the numbers have no gaps. Two steps with the same name
      // still get different files.
      _pictures[i] = Numbered(++number, ShotName(step));
      step.file = _pictures[i];
    }
  }

  // Echoes what the step printed; returns its failure, if it reported one.
  Json TakeLines() {
    Json failure;
    std::istringstream printed(_lines.str());
    // The text has been copied into printed, so the shared stream can be emptied before the lines
    // are read.
    _lines.str({});
    for (std::string line; std::getline(printed, line);) {
      _out << line << "\n";
      // When several lines report a failure, the last one is kept.
      if (Json found = FailureOf(line); !found.is_null()) failure = std::move(found);
    }
    return failure;
  }

  engine::ScenarioRunner& _runner;
  std::ostringstream& _lines;
  std::ostream& _out;
  std::vector<std::string> _pictures;  // per step: its picture's name, or empty
};

// Every location service of the scene replays the track from now on.
void ReplayTrack(engine::World& world, const fs::path& file, double speed, std::ostream& err) {
  // A track that can't be loaded throws a TrackError, which RunDemo reports.
  const engine::geo::Track track = engine::geo::Track::Load(file);
  for (std::size_t i = 0; i < track.problems.size() && i < kTrackProblemsShown; ++i)
    err << "promenade demo: skipped in the track: " << track.problems[i] << "\n";
  // With 8 problems, five are written out and this line tells of 3 more.
  if (track.problems.size() > kTrackProblemsShown)
    err << "promenade demo: " << track.problems.size() - kTrackProblemsShown << " more problems in the track\n";
  auto services = world.FindObjectsOfType<engine::geo::LocationService>(true);
  // Only a message: the demo still plays, without a moving visitor.
  if (services.empty()) err << "promenade demo: the start scene has no location service; the track is not replayed\n";
  // A source per service, since each service takes ownership of the one it is given.
  for (auto* service : services) service->SetSource(std::make_unique<engine::geo::TrackReplaySource>(track, speed));
}

int Play(const DemoOptions& options, const fs::path& tourFolder, std::ostream& out, std::ostream& err) {
  const ScreenSize pixels = options.screen.Pixels(1);
  // Declared before the World and the runner, so it is destroyed after them. The display ratio is
  // passed as 1, there being no display.
  engine::Window window(engine::WindowOptions{.title = "Promenade demo",
                                              .width = pixels.width,
                                              .height = pixels.height,
                                              .headless = true,
                                              .vsync = false});
  KeepGraphicsDriversLoaded();
  engine::World world;
  // Set before the tour is opened, as a tour without a scene of its own runs on this one.
  engine::AssetStore::Of(world).SetStandardApp(StandardAppFolder());
  options.screen.ApplyTo(world, 1);
  // The runner keeps a pointer to this stream, so it is declared first and outlives the runner.
  std::ostringstream lines;
  engine::ScenarioRunner runner(world, window, {.outputFolder = options.outputFolder, .out = &lines});
  if (auto error = runner.Open(tourFolder)) {
    err << "promenade demo: " << *error << "\n";
    return 2;
  }
  const engine::AssetStore& store = engine::AssetStore::Of(world);
  const std::optional<engine::TourDemo>& demo = store.tour().demo;
  if (!demo) {
    err << "promenade demo: " << (tourFolder / "tour.json").string()
        << " names no demo to play; add \"demo\": {\"scenario\": \"scenarios/demo.json\", \"track\": \"media/walk.gpx\"} "
           "(docs/scenario.md)\n";
    return 2;
  }
  // The scenario's path is relative to the tour's folder, not to the working folder.
  const engine::ScenarioScript script = engine::ScenarioScript::Load(store.folder() / demo->scenario);
  // The command line's track wins and is taken as typed; the tour's is relative to its folder.
  // With neither, the path is empty and the services keep their sources.
  const fs::path track = !options.track.empty()   ? options.track
                         : !demo->track.empty() ? store.folder() / demo->track
                                                : fs::path();
  if (!track.empty()) ReplayTrack(world, track, demo->speed, err);
  AddKeyboardShortcuts(world, window);

  std::error_code error;
  fs::create_directories(options.outputFolder, error);
  if (error) {
    err << "promenade demo: cannot make the folder " << options.outputFolder.string() << ": " << error.message() << "\n";
    return 2;
  }
  // Comes after the tour, script and track have loaded, so a failure there leaves the former
  // pictures in place. It must precede both the play, whose pictures may reuse the names, and the
  // replacing of summary.json, which lists them.
  RemoveFormerPictures(options.outputFolder);
  Json summary = {{"tour", store.tour().name},
                  {"folder", tourFolder.string()},
                  {"scenario", demo->scenario},
                  {"track", track.empty() ? Json(nullptr) : Json(track.string())},
                  {"speed", demo->speed},
                  {"frameStep", Rounded(script.frameStep)},
                  {"size", {options.screen.size.width, options.screen.size.height}},
                  {"devicePixelRatio", Rounded(options.screen.devicePixelRatio.value_or(1))}};
  const std::size_t failures = DemoPlayer(runner, lines, out).Play(script, summary);
  const fs::path summaryFile = options.outputFolder / kSummaryFile;
  // Written even when steps failed, so the failures can be read there. An empty text from
  // ReplaceFile means success.
  if (std::string problem = ReplaceFile(summaryFile, engine::DumpJson(summary, 2) + "\n"); !problem.empty()) {
    err << "promenade demo: " << problem << "\n";
    return 2;
  }
  // A stream of its own, so that the fixed format doesn't stick to the caller's err.
  std::ostringstream wall;
  wall << std::fixed << std::setprecision(1) << summary["wallSeconds"].get<double>();
  err << "promenade demo: " << summary["steps"].size() << " steps, " << failures << " failed, "
      << summary["screenshots"].size() << " screenshots and " << kSummaryFile << " in " << options.outputFolder.string()
      << " (" << summary["frames"].get<std::int64_t>() << " frames in " << wall.str() << " s)\n";
  // 1 means that the demo played but a step failed; 2, used above and in RunDemo, that it couldn't
  // be played or its summary written.
  return failures == 0 ? 0 : 1;
}

}  // namespace

int RunDemo(const DemoOptions& options, std::ostream& out, std::ostream& err) {
  fs::path tourFolder = options.tourFolder;
  // An empty path stands for no folder given.
  if (tourFolder.empty()) {
    TourLookup lookup = FindDefaultTour();
    if (!lookup.found) {
      err << "promenade demo: " << lookup.FailureText() << "\n";
      return 2;
    }
    tourFolder = *lookup.found;
  }
  // The three kinds caught here end in status 2 with one line of text; other exceptions pass on to
  // the caller.
  try {
    return Play(options, tourFolder, out, err);
  } catch (const engine::ScenarioError& error) {
    err << "promenade demo: " << error.what() << "\n";
  } catch (const engine::geo::TrackError& error) {
    err << "promenade demo: " << error.what() << "\n";
  } catch (const engine::GraphicsUnavailable& error) {
    err << "promenade demo: no offscreen graphics: " << error.what() << "\n";
  }
  return 2;
}

int RunDemoCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  // Joined once, on the first call, and static so that the view passed on refers to a string that
  // stays alive.
  static const std::string usage = std::string(kUsage) + std::string(kScreenUsage);
  return RunCommandLine("demo", usage, argc, argv, out, err, Parse,
                        [&](const DemoOptions& options) { return RunDemo(options, out, err); });
}

}  // namespace promenade
