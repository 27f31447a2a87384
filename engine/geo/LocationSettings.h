#pragma once
// How the location service gets the device position.
#include <optional>
#include <string>
#include <string_view>

namespace engine::geo {

struct LocationSettings {
  enum class Source {
    Gpsd,       // the location daemon of a Linux device
    TrackFile,  // a recorded GPX or NMEA track, replayed
    Scripted,   // positions pushed by code (tests, scenarios)
  };

  Source source = Source::Gpsd;
  std::string gpsdHost = "localhost";
  std::string gpsdPort = "2947";
  std::string trackFile{};
  // Track replay pace: 1 as recorded, 2 twice as fast.
  double replaySpeed = 1;
  // A new position is reported when it lies at least this many metres from
  // the last one reported (and differs from it at all).
  double updateDistance = 1;

  // "gpsd", "track" or "scripted".
  static std::optional<Source> SourceNamed(std::string_view name);
};

}  // namespace engine::geo
