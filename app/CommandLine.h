#pragma once
// Reading option values the same way in every command.
#include <initializer_list>
#include <optional>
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

// Why an argument was refused: an option of `valued` given last, without its
// value; another option; or a word where none is expected.
std::string ArgumentProblem(std::string_view argument, std::initializer_list<std::string_view> valued);

}  // namespace promenade
