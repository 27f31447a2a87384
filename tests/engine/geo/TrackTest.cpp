/*
 * Checks how GPX files and NMEA logs become a Track of positions with optional times. Text goes
 * through Parse together with a name that starts its messages, or through Load for files. Input
 * that still yields points collects its faults in the problems list, while input that leaves none
 * throws a TrackError. Expected positions and times are compared through shared helpers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/geo/Track.h"

namespace {

using engine::geo::GeoPosition;
using engine::geo::Track;
using engine::geo::TrackError;

constexpr double kNoon = 1714564800;  // 2024-05-01T12:00:00Z
const std::string kFixtures = std::string(PROMENADE_SOURCE_DIR) + "/tests/fixtures/geo/";
// Both fixture files have to hold exactly these positions, so the GPX and NMEA tests can share
// them.
const std::vector<GeoPosition> kWalk{{4.8270, 45.7620}, {4.8272, 45.7621}, {4.8274, 45.7622}, {4.8276, 45.7623}};

// "$<body>*<checksum>", so tests can write sentences by their content.
std::string Sentence(const std::string& body) {
  // An NMEA checksum is the XOR of the characters between the $ and the *. The cast keeps a
  // negative char from setting bits above the low eight.
  int sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  // Two hex digits and the terminator; the XOR of bytes never exceeds FF.
  char checksum[3];
  std::snprintf(checksum, sizeof checksum, "%02X", sum);
  return "$" + body + "*" + checksum;
}

void ExpectPositions(const Track& track, const std::vector<GeoPosition>& expected) {
  // Stops before the loop can index past a shorter track. It leaves only this helper, and the
  // calling test carries on.
  ASSERT_EQ(track.points.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(track.points[i].position.longitude, expected[i].longitude, 1e-9) << "point " << i;
    EXPECT_NEAR(track.points[i].position.latitude, expected[i].latitude, 1e-9) << "point " << i;
  }
}

std::vector<double> Times(const Track& track) {
  std::vector<double> times;
  // A point without a time shows as -1, which no expected time here uses.
  for (const auto& point : track.points) times.push_back(point.time.value_or(-1));
  return times;
}

TEST(Track, ReadsTheTrackPointsOfAGpxFileWithTheirTimes) {
  const Track track = Track::Load(kFixtures + "walk.gpx");
  ExpectPositions(track, kWalk);
  EXPECT_EQ(Times(track), (std::vector<double>{kNoon, kNoon + 2.5, kNoon + 4, kNoon + 6}))
      << "fractions of a second and zone offsets count; segments join";
  EXPECT_TRUE(track.problems.empty());
}

TEST(Track, ReadsOnePointPerInstantOfAnNmeaLog) {
  const Track track = Track::Load(kFixtures + "walk.nmea");
  ExpectPositions(track, kWalk);
  EXPECT_EQ(Times(track), (std::vector<double>{kNoon, kNoon + 1, kNoon + 2, kNoon + 3}));
  EXPECT_TRUE(track.problems.empty());
}

TEST(Track, TakesRoutePointsWhenThereIsNoTrackAndPointsWithoutTimes) {
  // Also covers a byte order mark and spaces before the root element, spaces inside an attribute
  // and an empty time element.
  const Track track = Track::Parse(
      "\xEF\xBB\xBF  <gpx><rte><rtept lat='45.5' lon='-4.25'/><rtept lat=' 45.6 ' lon='-4.3'><time/></rtept></rte></gpx>",
      "route.gpx");
  ExpectPositions(track, {{-4.25, 45.5}, {-4.3, 45.6}});
  EXPECT_EQ(Times(track), (std::vector<double>{-1, -1}));
}

// NMEA angles are degrees followed by minutes: 4545.7200 is 45 + 45.72 / 60 = 45.762, and W makes
// a longitude negative. 4599.0000 is refused because 99 minutes is not a valid angle. A bad
// sentence costs only its own point, and a GPX point with an unreadable time is kept and reported.
TEST(Track, SkipsWhatItCannotReadAndSaysWhere) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<GeoPosition> points;
    // Compared whole and in order, so a message too many fails as well. The number after the name
    // is the line in the text, counted from 1.
    std::vector<std::string> problems;
  } cases[] = {
      {"a wrong checksum",
       Sentence("GPGGA,120000,4545.7200,N,00449.6200,E,1,08,0.9,170.0,M,47.0,M,,") + "\n" +
           "$GPGGA,120001,4545.7260,N,00449.6320,E,1,08,0.9,170.0,M,47.0,M,,*00\n",
       {{4.827, 45.762}},
       {"log:2: bad checksum (computed 49, written 00); skipped"}},
      {"malformed fields",
       Sentence("GPRMC,120000,A,4545.7200,N,00449.6200,E,0.5,45.0,010524,,,A") + "\r\n" +
           Sentence("GPRMC,120001,A,4599.0000,N,00449.6320,E,0.5,45.0,010524,,,A") + "\r\n" +
           Sentence("GPGGA,120002,4545.7320,X,00449.6440,E,1,08,0.9,170.0,M,47.0,M,,") + "\r\n" +
           Sentence("GPGLL,4545.7380,N") + "\r\nnot a sentence\r\n",
       {{4.827, 45.762}},
       {"log:2: malformed RMC sentence (latitude); skipped", "log:3: malformed GGA sentence (north/south); skipped",
        "log:4: malformed GLL sentence (field count); skipped", "log:5: not an NMEA sentence; skipped"}},
      {"receivers saying they have no fix are passed over quietly",
       Sentence("GPRMC,120000,V,,,,,,,010524,,,N") + "\n" + Sentence("GPGGA,120001,,,,,0,00,,,M,,M,,") + "\n" +
           Sentence("GNGLL,4545.7200,N,00449.6200,W,120002,A,A") + "\n",
       {{-4.827, 45.762}},
       {}},
      {"GPX points without coordinates or with an unreadable time",
       "<gpx xmlns='http://www.topografix.com/GPX/1/0'><trk><trkseg>\n<trkpt lat='45.76'/>\n"
       "<trkpt lat='95' lon='4.8'/>\n<trkpt lat='45.76' lon='4.85'><time>yesterday</time></trkpt>\n"
       "</trkseg></trk></gpx>",
       {{4.85, 45.76}},
       {"log:2: <trkpt> without a valid lat and lon; skipped", "log:3: <trkpt> without a valid lat and lon; skipped",
        "log:4: unreadable time \"yesterday\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Track track = Track::Parse(c.text, "log");
    ExpectPositions(track, c.points);
    EXPECT_EQ(track.problems, c.problems);
  }
}

TEST(Track, NmeaTimesRunOnPastMidnight) {
  const Track undated = Track::Parse(Sentence("GPGGA,235959,4545.7200,N,00449.6200,E,1,08,0.9,170,M,47,M,,") + "\n" +
                                         Sentence("GPGGA,000001,4545.7260,N,00449.6320,E,1,08,0.9,170,M,47,M,,"),
                                     "log");
  // With no date in the log, times are seconds from the first day's midnight. The clock falling
  // from 23:59:59 to 00:00:01 adds a day: 86400 + 1.
  EXPECT_EQ(Times(undated), (std::vector<double>{86399, 86401}));

  // Only the second sentence has a date, 2 May. The fix before it was taken on the other side of
  // midnight and so belongs to 1 May, 43199 seconds after noon.
  const Track dated = Track::Parse(Sentence("GPGGA,235959,4545.7200,N,00449.6200,E,1,08,0.9,170,M,47,M,,") + "\n" +
                                       Sentence("GPRMC,000001,A,4545.7260,N,00449.6320,E,0.5,45.0,020524,,,A"),
                                   "log");
  EXPECT_EQ(Times(dated), (std::vector<double>{kNoon + 43199, kNoon + 43201}))
      << "the first date of the log dates the fixes before it";
}

TEST(Track, RefusesWhatLeavesNothingToReplay) {
  struct Case {
    const char* name;
    std::string text;
    // The full message. For malformed XML it has line and column: 2:33 is where the name in the
    // unexpected closing tag begins.
    std::string error;
  } cases[] = {
      {"empty", "", "t: not a GPX file or an NMEA log"},
      {"some other text", "lat,lon\n45.7,4.8\n", "t: not a GPX file or an NMEA log"},
      {"malformed XML", "<gpx>\n  <trk><trkpt lat='1' lon='2'></trk>\n</gpx>", "t:2:33: malformed XML: mismatched tag"},
      {"other XML", "<kml><Placemark/></kml>", "t: not a GPX file (no <gpx> element)"},
      {"GPX without points", "<gpx><wpt lat='1' lon='2'/></gpx>", "t: no track or route points"},
      {"NMEA without fixes", Sentence("GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1"), "t: no position fixes in the NMEA log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Track::Parse(c.text, "t");
      // Reached only if Parse returns, which would otherwise let the case pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const TrackError& error) {
      EXPECT_EQ(error.what(), c.error);
    }
  }
  // A file that cannot be opened raises the same type as unusable content, so one handler covers
  // both.
  EXPECT_THROW(Track::Load(kFixtures + "no-such-track.gpx"), TrackError);
}

}  // namespace
