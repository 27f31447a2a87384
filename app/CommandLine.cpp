/*
 * Turns the text of command-line options into checked values, and screen options into the pixels
 * and insets a World's screen takes. Small parsers return nothing for text they refuse, and
 * ReadScreenOption turns that into a sentence for the user. Sizes and insets stay in
 * device-independent units until Pixels or ApplyTo multiplies them by the ratio, so
 * ScreenOptionsProblem has to check the product once the options have been read.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/scene/World.h"

namespace promenade {

namespace {

// The usage and error texts below spell these limits out as 8192 and 8, so they have to change
// together.
constexpr int kLargestSide = 8192;
constexpr double kLargestRatio = 8;

// A finite decimal number and nothing else; strtod rather than from_chars:
// libstdc++'s floating from_chars is recent.
std::optional<double> Number(std::string_view text) {
  // strtod needs a terminating zero, which a view into a longer text doesn't have.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The end check refuses "12px", where strtod stops after 12; the finite check refuses "inf",
  // "nan" and an overflow such as "1e999".
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "24,0,16,0": top, right, bottom and left, each 0 or more.
std::optional<engine::ScreenInsets> ParseInsets(std::string_view text) {
  float sides[4] = {};
  for (float& side : sides) {
    const std::size_t comma = text.find(',');
    auto value = Number(text.substr(0, comma));
    if (!value || *value < 0 || *value > kLargestSide) return std::nullopt;
    side = static_cast<float>(*value);
    // The first three sides need a comma after them: "1,2" is refused at its second number.
    if (&side != &sides[3] && comma == std::string_view::npos) return std::nullopt;
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  // A fifth number, as in "1,2,3,4,5", is still here after the loop.
  if (!text.empty()) return std::nullopt;
  return engine::ScreenInsets{sides[0], sides[1], sides[2], sides[3]};
}

// Stricter than strtod: from_chars takes no leading space or plus sign, and reports a number too
// large for the type as an error. The type parameter hides the function Number in here.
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
  // Split at the first x, "1x2x3" leaves "2x3" for the height, which Whole refuses.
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
  auto value = Number(text);
  if (!value || *value <= 0 || *value > 1e6) return std::nullopt;
  return value;
}

const std::string_view kScreenUsage =
    "  --size WxH             the screen's size in device-independent units, pixels at ratio 1 (default: 1280x720)\n"
    "  --dpr N                pixels per device-independent unit, to simulate a phone's screen (2.625: 1082x2402\n"
    "                         pixels for --size 412x915; default: the display's, 1 offscreen)\n"
    "  --safe-area T,R,B,L    the insets a notch or rounded corners cover, in device-independent units\n"
    "                         (default: 0,0,0,0)\n";

ScreenSize ScreenOptions::Pixels(float displayRatio) const {
  const double ratio = devicePixelRatio.value_or(displayRatio);
  // Rounded to the nearest pixel: 412 units at 2.625 are 1081.5, so 1082 pixels.
  return {static_cast<int>(std::lround(size.width * ratio)), static_cast<int>(std::lround(size.height * ratio))};
}

void ScreenOptions::ApplyTo(engine::World& world, float displayRatio) const {
  const float ratio = devicePixelRatio.value_or(displayRatio);
  engine::Screen& screen = engine::Screen::Of(world);
  screen.SetDevicePixelRatio(ratio);
  // The screen takes its insets in pixels: 24 units at a ratio of 2.625 become 63.
  screen.SetSafeAreaInsets({safeArea.top * ratio, safeArea.right * ratio, safeArea.bottom * ratio, safeArea.left * ratio});
}

bool ReadScreenOption(std::string_view option, std::string_view value, ScreenOptions& options, std::string& problem) {
  auto refuse = [&](std::string_view expected) {
    problem = std::string(option) + " takes " + std::string(expected) + ", not \"" + std::string(value) + "\"";
    // True even for a refused value, because the option itself was recognised; false would make
    // the caller treat it as something else. Callers tell the two apart by whether problem is
    // empty, so it must be empty on entry.
    return true;
  };
  if (option == "--size") {
    auto size = ParseScreenSize(value);
    if (!size) return refuse("<width>x<height>, each from 1 to 8192");
    options.size = *size;
  } else if (option == "--dpr") {
    auto ratio = ParsePositive(value);
    // ParsePositive lets through up to a million, so the ratio's own limit is applied here.
    if (!ratio || *ratio > kLargestRatio) return refuse("a number of pixels per unit above 0, at most 8");
    options.devicePixelRatio = static_cast<float>(*ratio);
  } else if (option == "--safe-area") {
    auto insets = ParseInsets(value);
    if (!insets) return refuse("TOP,RIGHT,BOTTOM,LEFT, four numbers of units from 0");
    options.safeArea = *insets;
  } else {
    return false;
  }
  return true;
}

std::optional<std::string> ScreenOptionsProblem(const ScreenOptions& options) {
  // Each option can be within its limit and the product still too large: a side of 4096 at ratio 8
  // makes 32768 pixels.
  const ScreenSize pixels = options.Pixels(1);
  if (pixels.width > kLargestSide || pixels.height > kLargestSide)
    return "--size times --dpr makes " + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) +
           " pixels, more than 8192 a side";
  return std::nullopt;
}

// RunCommandLine asks this before parsing, so help is given even when other arguments are wrong.
bool AsksForHelp(int argc, char** argv) {
  for (int i = 0; i < argc; ++i)
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") return true;
  return false;
}

std::string ArgumentProblem(std::string_view argument, std::initializer_list<std::string_view> valued) {
  const std::string text(argument);
  // Tested before the dash, or an option that merely lacks its value would be called unknown.
  for (std::string_view option : valued)
    if (argument == option) return text + " needs a value";
  if (argument.starts_with("-")) return "unknown option " + text;
  return "unexpected argument \"" + text + "\"";
}

}  // namespace promenade
