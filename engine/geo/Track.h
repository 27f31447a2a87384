#pragma once
// A recorded walk read from a GPX file (track points, or route points when
// there is no track) or from NMEA 0183 sentences (RMC, GGA and GLL fixes), the
// kind of file a phone or a GPS logger writes. The format is told by the
// content, not the file name.
//
// Reading is forgiving where real logs are messy: a sentence with a wrong
// checksum, a point without valid coordinates or an unreadable time is
// skipped and noted in `problems`, and reading goes on. What leaves nothing to
// replay (an unreadable file, malformed XML, neither format, no position at
// all) throws TrackError.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geo/GeoPosition.h"

namespace engine::geo {

class TrackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TrackPoint {
  GeoPosition position;
  // Seconds since 1970-01-01 UTC; an NMEA log without dates counts from the
  // first day it covers.
  std::optional<double> time;
  bool operator==(const TrackPoint&) const = default;
};

struct Track {
  std::vector<TrackPoint> points;
  // What was skipped, each as "<source>:<line>: <reason>".
  std::vector<std::string> problems;

  static Track Load(const std::filesystem::path& file);
  // `source` names the text in problems and errors (usually the file name).
  static Track Parse(std::string_view text, std::string_view source);
  static Track ParseGpx(std::string_view text, std::string_view source);
  static Track ParseNmea(std::string_view text, std::string_view source);
};

}  // namespace engine::geo
