#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string>

namespace promenade {

namespace {

constexpr int kLargestSide = 8192;

template <class Number>
std::optional<Number> Whole(std::string_view text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ScreenSize> ParseScreenSize(std::string_view text) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto width = Whole<int>(text.substr(0, x)), height = Whole<int>(text.substr(x + 1));
  if (!width || !height || *width < 1 || *height < 1 || *width > kLargestSide || *height > kLargestSide) return std::nullopt;
  return ScreenSize{*width, *height};
}

std::optional<int> ParseCount(std::string_view text) {
  auto count = Whole<int>(text);
  if (!count || *count <= 0) return std::nullopt;
  return count;
}

std::optional<double> ParsePositive(std::string_view text) {
  // strtod rather than from_chars: libstdc++'s floating from_chars is recent.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value) || value <= 0 || value > 1e6)
    return std::nullopt;
  return value;
}

bool AsksForHelp(int argc, char** argv) {
  for (int i = 0; i < argc; ++i)
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") return true;
  return false;
}

std::string ArgumentProblem(std::string_view argument, std::initializer_list<std::string_view> valued) {
  const std::string text(argument);
  for (std::string_view option : valued)
    if (argument == option) return text + " needs a value";
  if (argument.starts_with("-")) return "unknown option " + text;
  return "unexpected argument \"" + text + "\"";
}

}  // namespace promenade
