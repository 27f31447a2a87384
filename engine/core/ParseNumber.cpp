/*
 * Converts between numbers and text with the C library. Parsing first refuses forms that strtod
 * would accept; formatting tries growing precision until the text reads back as the same value.
 */
#include "engine/core/ParseNumber.h"

#include <cctype>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

std::optional<double> ParseDouble(std::string_view text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+') return std::nullopt;
  // The sign is set aside so that "-0x10" is refused as well as "0x10".
  const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
  if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return std::nullopt;
  // strtod reads the "C" locale's decimal point: the program never sets another.
  const std::string copy(text);
  char* stop = nullptr;
  const double value = std::strtod(copy.c_str(), &stop);
  // strtod stops at the first character it cannot use, so "12px" is refused here.
  if (stop != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

}  // namespace engine

namespace engine {

namespace {

template <class Number>
std::string Shortest(Number value, int mostDigits, Number (*read)(const char*, char**)) {
  char scientific[40];
  int precision = 0;
  for (; precision < mostDigits; ++precision) {
    // precision counts digits after the point, one fewer than the significant digits. Reading back
    // in Number's own type lets a float stop earlier than a double would.
    std::snprintf(scientific, sizeof scientific, "%.*e", precision, static_cast<double>(value));
    if (read(scientific, nullptr) == value) break;
  }
  const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
  char fixed[400];
  // The same digits in fixed form need precision - exponent decimals: 0.00125 is 1.25e-03, so 2 +
  // 3 = 5. Fixed wins there with 7 characters against 8, while 1e+20 stays scientific.
  std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, precision - exponent), static_cast<double>(value));
  const std::string shortScientific = scientific, shortFixed = fixed;
  return shortFixed.size() <= shortScientific.size() ? shortFixed : shortScientific;
}

}  // namespace

// 9 significant digits are enough to restore any finite float, and 17 any finite double.
std::string FormatShortest(float value) { return Shortest<float>(value, 9, std::strtof); }

std::string FormatShortest(double value) { return Shortest<double>(value, 17, std::strtod); }

}  // namespace engine
