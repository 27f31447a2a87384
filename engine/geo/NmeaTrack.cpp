// NMEA 0183 logs: one sentence a line, "$GPRMC,...*hh". Fixes come from RMC,
// GGA and GLL of any talker (GP, GN, GL, GA, ...); other sentences, '#'
// comments (as in gpsfake logs) and AIS ('!') lines are passed over. A
// receiver sends several fix sentences for one instant; they give one point.
#include <array>
#include <cmath>
#include <vector>

#include "engine/geo/Track.h"
#include "engine/geo/TrackText.h"

namespace engine::geo {

namespace {

constexpr double kHalfDay = 43200;
constexpr double kDay = 86400;

struct Fix {
  GeoPosition position;
  std::optional<double> timeOfDay;
  std::optional<double> dayStart;
};

// A malformed field: reading stops and the sentence is skipped with its name.
struct Malformed {
  const char* field;
};

std::vector<std::string_view> Split(std::string_view body) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = body.find(',', start);
    fields.push_back(body.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// "ddmm.mmmm" / "dddmm.mmmm" and a hemisphere letter, as signed degrees.
double Angle(std::string_view value, std::string_view hemisphere, bool latitude) {
  const char* field = latitude ? "latitude" : "longitude";
  auto number = TrackText::Number(value);
  if (!number || *number < 0) throw Malformed{field};
  const double degrees = std::floor(*number / 100);
  const double minutes = *number - degrees * 100;
  const double angle = degrees + minutes / 60;
  if (minutes >= 60 || angle > (latitude ? 90 : 180)) throw Malformed{field};
  const char positive = latitude ? 'N' : 'E';
  const char negative = latitude ? 'S' : 'W';
  if (hemisphere.size() != 1 || (hemisphere[0] != positive && hemisphere[0] != negative))
    throw Malformed{latitude ? "north/south" : "east/west"};
  return hemisphere[0] == negative ? -angle : angle;
}

GeoPosition Position(const std::vector<std::string_view>& fields, std::size_t at) {
  const double latitude = Angle(fields[at], fields[at + 1], true);
  const double longitude = Angle(fields[at + 2], fields[at + 3], false);
  return {longitude, latitude};
}

// "hhmmss" with optional fractions; none when empty.
std::optional<double> TimeOfDay(std::string_view text) {
  if (text.empty()) return std::nullopt;
  auto number = TrackText::Number(text);
  if (!number || *number < 0 || text.size() < 6) throw Malformed{"time"};
  const double hours = std::floor(*number / 10000);
  const double minutes = std::floor((*number - hours * 10000) / 100);
  const double seconds = *number - hours * 10000 - minutes * 100;
  if (hours > 23 || minutes > 59 || seconds >= 61) throw Malformed{"time"};
  return hours * 3600 + minutes * 60 + seconds;
}

// "ddmmyy"; two-digit years from 80 are 1980-1999, the rest 2000-2079.
std::optional<double> Date(std::string_view text) {
  if (text.empty()) return std::nullopt;
  auto number = TrackText::Number(text);
  if (!number || text.size() != 6) throw Malformed{"date"};
  const int value = static_cast<int>(*number);
  const int yy = value % 100;
  auto start = TrackText::DayStart(yy >= 80 ? 1900 + yy : 2000 + yy, value / 100 % 100, value / 10000);
  if (!start) throw Malformed{"date"};
  return start;
}

// The fix a sentence carries; none for sentences without one (other kinds, or
// a receiver saying it has no fix).
std::optional<Fix> ReadFix(std::string_view type, const std::vector<std::string_view>& f) {
  auto need = [&](std::size_t count) {
    if (f.size() < count) throw Malformed{"field count"};
  };
  if (type == "RMC") {
    need(10);
    if (f[2] != "A") return std::nullopt;
    return Fix{Position(f, 3), TimeOfDay(f[1]), Date(f[9])};
  }
  if (type == "GGA") {
    need(7);
    if (f[6].empty() || f[6] == "0") return std::nullopt;
    return Fix{Position(f, 2), TimeOfDay(f[1]), std::nullopt};
  }
  if (type == "GLL") {
    need(5);
    if (f.size() > 6 && f[6] == "V") return std::nullopt;
    return Fix{Position(f, 1), f.size() > 5 ? TimeOfDay(f[5]) : std::nullopt, std::nullopt};
  }
  return std::nullopt;
}

std::optional<int> Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

std::string HexByte(int value) {
  constexpr std::array<char, 16> digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                        '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  return {digits[(value >> 4) & 15], digits[value & 15]};
}

class NmeaReader {
 public:
  explicit NmeaReader(std::string_view source) : _source(source) {}

  Track Read(std::string_view text) {
    long line = 0;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      ReadLine(++line, TrackText::Trim(text.substr(0, end)));
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    Track track;
    track.points = Timed();
    track.problems = std::move(_problems);
    if (track.points.empty()) throw TrackError(_source + ": no position fixes in the NMEA log");
    return track;
  }

 private:
  void ReadLine(long line, std::string_view sentence) {
    if (sentence.empty() || sentence[0] == '#' || sentence[0] == '!') return;
    if (sentence[0] != '$') return Problem(line, "not an NMEA sentence; skipped");
    std::string_view body = sentence.substr(1);
    if (const std::size_t star = body.find('*'); star != std::string_view::npos) {
      const std::string_view written = body.substr(star + 1);
      body = body.substr(0, star);
      int sum = 0;
      for (char c : body) sum ^= static_cast<unsigned char>(c);
      auto high = written.size() == 2 ? Hex(written[0]) : std::nullopt;
      auto low = written.size() == 2 ? Hex(written[1]) : std::nullopt;
      if (!high || !low) return Problem(line, "unreadable checksum \"" + std::string(written) + "\"; skipped");
      if (*high * 16 + *low != sum)
        return Problem(line, "bad checksum (computed " + HexByte(sum) + ", written " + std::string(written) +
                                 "); skipped");
    }
    const auto fields = Split(body);
    if (fields[0].size() != 5) return;  // proprietary or unknown addresses
    const std::string_view type = fields[0].substr(2);
    try {
      if (auto fix = ReadFix(type, fields)) _fixes.push_back(*fix);
    } catch (const Malformed& malformed) {
      Problem(line, "malformed " + std::string(type) + " sentence (" + malformed.field + "); skipped");
    }
  }

  // Times for the fixes: a time of day falls on the date last given, and a
  // time that runs back by more than half a day without a new date has passed
  // midnight. Fixes before the log's first date are dated back from it; a log
  // without dates counts from day 0.
  std::vector<TrackPoint> Timed() const {
    std::vector<std::optional<double>> times(_fixes.size());
    std::size_t firstDated = 0;
    while (firstDated < _fixes.size() && !(_fixes[firstDated].dayStart && _fixes[firstDated].timeOfDay)) ++firstDated;
    const bool dated = firstDated < _fixes.size();
    const std::size_t from = dated ? firstDated : 0;

    double day = dated ? *_fixes[from].dayStart : 0;
    std::optional<double> previous;
    for (std::size_t i = from; i < _fixes.size(); ++i) {
      const Fix& fix = _fixes[i];
      if (!fix.timeOfDay) continue;
      if (fix.dayStart) {
        day = *fix.dayStart;
      } else if (previous && *fix.timeOfDay < *previous - kHalfDay) {
        day += kDay;
      }
      previous = fix.timeOfDay;
      times[i] = day + *fix.timeOfDay;
    }
    if (dated) {
      day = *_fixes[from].dayStart;
      double next = *_fixes[from].timeOfDay;
      for (std::size_t i = from; i-- > 0;) {
        const Fix& fix = _fixes[i];
        if (!fix.timeOfDay) continue;
        if (*fix.timeOfDay > next + kHalfDay) day -= kDay;
        next = *fix.timeOfDay;
        times[i] = day + next;
      }
    }

    std::vector<TrackPoint> points;
    std::optional<double> last;
    for (std::size_t i = 0; i < _fixes.size(); ++i) {
      if (times[i] && last && *times[i] == *last) continue;  // another sentence of the same instant
      if (times[i]) last = times[i];
      points.push_back({_fixes[i].position, times[i]});
    }
    return points;
  }

  void Problem(long line, const std::string& reason) {
    _problems.push_back(_source + ":" + std::to_string(line) + ": " + reason);
  }

  std::string _source;
  std::vector<Fix> _fixes;
  std::vector<std::string> _problems;
};

}  // namespace

Track Track::ParseNmea(std::string_view text, std::string_view source) { return NmeaReader(source).Read(text); }

}  // namespace engine::geo
