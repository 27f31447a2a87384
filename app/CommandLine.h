#pragma once
// Reading option values the same way in every command.
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace promenade {

struct ScreenSize {
  int width = 1280;
  int height = 720;
};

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
