#pragma once
// Small readers shared by the track formats. Numbers are read without the
// locale, so "45.5" means the same everywhere.
#include <chrono>
#include <optional>
#include <string_view>

namespace engine::geo::TrackText {

std::string_view Trim(std::string_view text);
// The whole text as a finite number; none otherwise.
std::optional<double> Number(std::string_view text);
// An ISO 8601 / RFC 3339 time of a GPX file, "2024-05-01T12:00:00Z", with
// optional fractions of a second and a "Z" or "±hh:mm" offset (none means
// UTC), as seconds since 1970-01-01 UTC.
std::optional<double> IsoTime(std::string_view text);
// Seconds since 1970-01-01 at the start of a day; none for an invalid date.
std::optional<double> DayStart(int year, int month, int day);

}  // namespace engine::geo::TrackText
