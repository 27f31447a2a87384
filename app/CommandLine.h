#pragma once
// Reading option values the same way in every command.
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/render/Screen.h"

namespace engine {
class World;
}

namespace promenade {

struct ScreenSize {
  int width = 1280;
  int height = 720;
};

// The screen a command draws on: --size, --dpr and --safe-area, all in
// device-independent units, which are pixels at the default ratio of 1.
struct ScreenOptions {
  ScreenSize size;
  std::optional<float> devicePixelRatio;  // none: the display's
  engine::ScreenInsets safeArea;

  // The drawable's size in pixels at this ratio.
  ScreenSize Pixels(float displayRatio) const;
  // Sets the World's screen's ratio and safe area.
  void ApplyTo(engine::World& world, float displayRatio) const;
};

// The usage lines of the screen options, the same in every command.
extern const std::string_view kScreenUsage;
// When `option` is --size, --dpr or --safe-area, reads its value into `options` and
// returns true; a value it refuses leaves `problem` saying why.
bool ReadScreenOption(std::string_view option, std::string_view value, ScreenOptions& options, std::string& problem);
// Why the options cannot be drawn (a side of more than 8192 pixels), or nothing.
std::optional<std::string> ScreenOptionsProblem(const ScreenOptions& options);

// "1280x720": each side from 1 to 8192 pixels.
std::optional<ScreenSize> ParseScreenSize(std::string_view text);
// A whole number above 0.
std::optional<int> ParseCount(std::string_view text);
// A finite number above 0 (and at most a million).
std::optional<double> ParsePositive(std::string_view text);

// "--help" or "-h" among the arguments.
bool AsksForHelp(int argc, char** argv);

// Why an argument was refused: an option of `valued` given last, without its
// value; another option; or a word where none is expected.
std::string ArgumentProblem(std::string_view argument, std::initializer_list<std::string_view> valued);

// A command's common frame: the usage for --help (status 0), the problem and
// the usage for arguments parse refuses (status 2), else run with the options.
template <class Parse, class Run>
int RunCommandLine(std::string_view command, std::string_view usage, int argc, char** argv, std::ostream& out,
                   std::ostream& err, Parse parse, Run run) {
  if (AsksForHelp(argc, argv)) {
    out << usage;
    return 0;
  }
  std::string problem;
  auto options = parse(argc, argv, problem);
  if (!options) {
    err << "promenade " << command << ": " << problem << "\n\n" << usage;
    return 2;
  }
  return run(*options);
}

}  // namespace promenade
