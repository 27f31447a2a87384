/*
 * Parses numbers and timestamps by consuming a string_view from the front. Digits and Expect drop
 * what they match and leave the view alone on failure, so IsoTime can read field by field and hand
 * the rest to ZoneOffset. Failures come back as an empty optional, not as exceptions.
 */
#include "engine/geo/TrackText.h"

#include <charconv>
#include <cmath>

#include "engine/core/ParseNumber.h"

namespace engine::geo::TrackText {

namespace {

// Reads exactly `digits` decimal digits at the front of text and drops them.
std::optional<int> Digits(std::string_view& text, std::size_t digits) {
  if (text.size() < digits) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(digits);
  return value;
}

bool Expect(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// "Z", "+hh:mm", "-hhmm" or nothing, as seconds east of UTC.
std::optional<int> ZoneOffset(std::string_view text) {
  if (text.empty() || text == "Z" || text == "z") return 0;
  const char sign = text.front();
  if (sign != '+' && sign != '-') return std::nullopt;
  text.remove_prefix(1);
  auto hours = Digits(text, 2);
  // The result is ignored because the colon is optional: "+05:30" and "+0530" both give 5 * 3600 +
  // 30 * 60 = 19800.
  Expect(text, ':');
  auto minutes = Digits(text, 2);
  // Leftover characters are rejected here, which also makes IsoTime refuse trailing text.
  if (!hours || !minutes || !text.empty() || *hours > 23 || *minutes > 59) return std::nullopt;
  const int offset = *hours * 3600 + *minutes * 60;
  return sign == '+' ? offset : -offset;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::optional<double> Number(std::string_view text) {
  text = Trim(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  const std::optional<double> value = ParseDouble(text);
  // Infinities and NaN are refused, so callers can calculate with the result unchecked.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<double> DayStart(int year, int month, int day) {
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // Catches days that a month lacks, such as 30 February, which a plain range check would let
  // through.
  if (!date.ok()) return std::nullopt;
  // 2024-05-01 is day 19844 after the epoch, giving 19844 * 86400 = 1714521600.
  return static_cast<double>(std::chrono::sys_days(date).time_since_epoch().count()) * 86400.0;
}

std::optional<double> IsoTime(std::string_view text) {
  text = Trim(text);
  auto year = Digits(text, 4);
  if (!year || !Expect(text, '-')) return std::nullopt;
  auto month = Digits(text, 2);
  if (!month || !Expect(text, '-')) return std::nullopt;
  auto day = Digits(text, 2);
  if (!day || !(Expect(text, 'T') || Expect(text, 't') || Expect(text, ' '))) return std::nullopt;
  auto hour = Digits(text, 2);
  if (!hour || !Expect(text, ':')) return std::nullopt;
  auto minute = Digits(text, 2);
  if (!minute || !Expect(text, ':')) return std::nullopt;
  auto second = Digits(text, 2);
  // Second 60 is allowed for leap seconds; the sum below carries it into the next minute.
  if (!second || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
  double fraction = 0;
  if (Expect(text, '.')) {
    double scale = 0.1;
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
      // Each digit weighs a tenth of the one before: ".25" adds 0.2 and then 0.05.
      fraction += (text[digits] - '0') * scale;
      scale /= 10;
      ++digits;
    }
    // A point must be followed by at least one digit, so "12:00:00." is refused.
    if (digits == 0) return std::nullopt;
    text.remove_prefix(digits);
  }
  auto offset = ZoneOffset(text);
  auto start = DayStart(*year, *month, *day);
  if (!offset || !start) return std::nullopt;
  // Zones east of UTC are ahead of it, hence the subtraction: 12:00:00+02:00 becomes 10:00 UTC.
  return *start + *hour * 3600.0 + *minute * 60.0 + *second + fraction - *offset;
}

}  // namespace engine::geo::TrackText
