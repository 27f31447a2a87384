/*
 * Plays a script of inputs and checks against a tour in a headless window and turns the result
 * into an exit status. Parse reads the arguments, the script is loaded, then a window and a world
 * are made for a ScenarioRunner, which opens the tour and runs the steps. Messages and the summary
 * go to the error stream, while the runner is given standard output.
 */
#include "app/ScenarioCommand.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/DefaultTour.h"
#include "app/GraphicsDrivers.h"
#include "app/KeyboardShortcuts.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/Window.h"
#include "engine/scenario/ScenarioRunner.h"
#include "engine/scene/World.h"

namespace promenade {

namespace {

constexpr std::string_view kUsage =
    "Usage: promenade scenario <tour-folder> <script.json> [-o <folder>] [screen options]\n"
    "\n"
    "Plays a script of inputs and checks against a tour, offscreen (docs/scenario.md).\n"
    "  -o <folder>            where screenshots are written (default: the current folder)\n";

struct Arguments {
  std::filesystem::path tour, script, output = ".";
  ScreenOptions screen;
};

// Returns nothing with `problem` empty for arguments that make no sense, with it set for a value refused.
std::optional<Arguments> Parse(int argc, char** argv, std::string& problem) {
  Arguments arguments;
  int positional = 0;
  // Starts past the first two entries of argv, unlike the run command's Parse, which starts at 0.
  for (int i = 2; i < argc; ++i) {
    std::string_view argument = argv[i];
    if ((argument == "-o" || argument == "--output") && i + 1 < argc) {
      arguments.output = argv[++i];
    } else if (i + 1 < argc && ReadScreenOption(argument, argv[i + 1], arguments.screen, problem)) {
      // A screen option was recognised, but its value may still have been refused, with the reason
      // in `problem`.
      if (!problem.empty()) return std::nullopt;
      ++i;
    } else if (!argument.starts_with("-") && positional < 2) {
      (positional++ == 0 ? arguments.tour : arguments.script) = argv[i];
    } else {
      // An unknown option, a third plain argument or an option at the end without its value;
      // `problem` stays empty, so the caller prints the usage alone.
      return std::nullopt;
    }
  }
  if (positional != 2) return std::nullopt;
  if (auto refused = ScreenOptionsProblem(arguments.screen)) {
    problem = *refused;
    return std::nullopt;
  }
  return arguments;
}

}  // namespace

int RunScenarioCommand(int argc, char** argv) {
  std::string problem;
  std::optional<Arguments> arguments = Parse(argc, argv, problem);
  if (!arguments) {
    if (!problem.empty()) std::cerr << "promenade scenario: " << problem << "\n\n";
    std::cerr << kUsage << kScreenUsage;
    return 2;
  }
  try {
    // Loaded first, so a malformed script is reported before any graphics are set up.
    const engine::ScenarioScript script = engine::ScenarioScript::Load(arguments->script);
    // The ratio 1 is passed here and to ApplyTo below, so the window's pixels and the world's
    // screen are worked out from the same figure.
    const ScreenSize pixels = arguments->screen.Pixels(1);
    engine::Window window(engine::WindowOptions{.title = "Promenade scenario",
                                                .width = pixels.width,
                                                .height = pixels.height,
                                                .headless = true,
                                                .vsync = false});
    KeepGraphicsDriversLoaded();
    // Declared after the window so that it is destroyed before it.
    engine::World world;
    engine::AssetStore::Of(world).SetStandardApp(StandardAppFolder());
    arguments->screen.ApplyTo(world, 1);
    engine::ScenarioRunner runner(world, window, {.outputFolder = arguments->output, .out = &std::cout});
    // A tour that does not open gives 2, kept apart from the 1 of failed steps.
    if (auto error = runner.Open(arguments->tour)) {
      std::cerr << "promenade scenario: " << *error << "\n";
      return 2;
    }
    AddKeyboardShortcuts(world, window);
    engine::ScenarioResult result = runner.Run(script);
    std::cerr << "promenade scenario: " << result.stepsRun << " steps, " << result.failures << " failed\n";
    return result.passed() ? 0 : 1;
  } catch (const engine::ScenarioError& error) {
    std::cerr << "promenade scenario: " << error.what() << "\n";
  } catch (const engine::GraphicsUnavailable& error) {
    std::cerr << "promenade scenario: no offscreen graphics: " << error.what() << "\n";
  }
  // Both caught errors end here.
  return 2;
}

}  // namespace promenade
