/*
 * Runs the location service in a test world with positions pushed by hand, recorded tracks and a
 * gpsd address where nobody answers. A test picks a source through SetSettings, steps frames, and
 * looks at the positions the change event delivered and at the log. Positions arrive while frames
 * run, so nothing is expected before the first step. Faults in a track or a connection must end up
 * in the log while the frames go on, whereas invalid settings throw at once.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/geo/LocationService.h"
#include "engine/geo/ScriptedLocationSource.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::LogLevel;
using engine::Vector2;
using engine::geo::GeoPosition;
using engine::geo::LocationService;
using engine::geo::LocationSettings;
using engine::geo::ScriptedLocationSource;
using Source = LocationSettings::Source;

// Ends in a slash, so file names are simply appended.
const std::string kFixtures = std::string(PROMENADE_SOURCE_DIR) + "/tests/fixtures/geo/";

// A loopback port that nothing listens on (it was free a moment ago).
std::string UnusedPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The zeroed address asks for port 0, which makes the system choose a free one; getsockname then
  // tells which.
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return std::to_string(ntohs(address.sin_port));
}

class LocationServiceTest : public promenade::testing::WorldTest {
 protected:
  // The world comes from the base class and so exists before the service is created in it. The
  // service belongs to its game object, and the fixture keeps just a reference.
  LocationServiceTest() : service(world.CreateGameObject("Map").AddComponent<LocationService>()) {
    service.OnLocationChanged.Add([this](Vector2 position) {
      reported.push_back(position);
      reportFrames.push_back(world.frameCount());
    });
  }
  // Selects the scripted source and returns it for pushing positions. The source exists once the
  // settings are applied, so the cast has to follow them; it throws if the service holds a source
  // of another kind.
  ScriptedLocationSource& Scripted(double updateDistance = 1) {
    service.SetSettings({.source = Source::Scripted, .updateDistance = updateDistance});
    return dynamic_cast<ScriptedLocationSource&>(*service.source());
  }
  // Steps frames until the condition holds or the real-time limit passes:
  // for sources that answer from another thread.
  bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
      // Gives the source's own thread time to answer, and keeps the loop from spinning through
      // frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    // Binary mode writes line ends as given. The stream is a temporary, so the file is flushed and
    // closed before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  LocationService& service;
  std::vector<Vector2> reported;
  std::vector<std::int64_t> reportFrames;
};

TEST_F(LocationServiceTest, ReportsScriptedPositionsOnTheNextFrameWhenTheDeviceHasMoved) {
  ScriptedLocationSource& scripted = Scripted(5);
  const GeoPosition start{4.85, 45.76};
  // One degree of latitude is about 111195 m, so 3 / 111195 moves the point 3 m north, below the
  // update distance of 5 m, and 10 / 111195 moves it 10 m, above it.
  const GeoPosition threeMetresNorth{4.85, 45.76 + 3 / 111195.0};
  const GeoPosition tenMetresNorth{4.85, 45.76 + 10 / 111195.0};
  for (GeoPosition position : {start, threeMetresNorth, tenMetresNorth, tenMetresNorth}) scripted.Push(position);
  // Pushing alone reports nothing. The one step that follows works through all four positions, so
  // two reports can come out of a single frame.
  EXPECT_TRUE(reported.empty());
  Step();
  EXPECT_EQ(reported, (std::vector<Vector2>{start.ToVector(), tenMetresNorth.ToVector()}))
      << "3 m is under the update distance; the same place twice is no move";
  EXPECT_EQ(service.position(), tenMetresNorth);
}

TEST_F(LocationServiceTest, ReplaysATrackAtItsOwnPaceOrFaster) {
  // walk.gpx: points at 0, 2.5, 4 and 6 s; frames of 0.5 s, the first at frame 1.
  struct Case {
    double speed;
    std::vector<std::int64_t> frames;
  } cases[] = {{1, {1, 6, 9, 13}}, {2, {1, 4, 5, 7}}, {10, {1, 2, 2, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    // A world of its own for each speed, so the frame count starts anew and the expected numbers
    // do not depend on earlier cases.
    engine::World replayWorld;
    auto& replaying = replayWorld.CreateGameObject("Map").AddComponent<LocationService>();
    replaying.SetSettings({.source = Source::TrackFile, .trackFile = kFixtures + "walk.gpx", .replaySpeed = c.speed});
    std::vector<std::int64_t> frames;
    replaying.OnLocationChanged.Add([&](Vector2) { frames.push_back(replayWorld.frameCount()); });
    // Twenty frames reach past the last report, at frame 13 for the slowest case, and the service
    // must then stay on the final point.
    for (int i = 0; i < 20; ++i) replayWorld.Step(0.5f);
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(replaying.position(), (GeoPosition{4.8276, 45.7623}));
  }
}

// The steps taken while disabled add no report, and a single step after enabling adds exactly one.
// A replay whose time ran on meanwhile could have had several points due at that moment.
TEST_F(LocationServiceTest, DisabledServiceReportsNothingAndItsReplayWaits) {
  service.SetSettings({.source = Source::TrackFile, .trackFile = kFixtures + "walk.nmea"});
  Step(1, 1);
  service.SetEnabled(false);
  Step(5, 1);
  EXPECT_EQ(reported.size(), 1u);
  service.SetEnabled(true);
  Step(1, 1);
  EXPECT_EQ(reported.size(), 2u) << "the replay goes on where it stopped";
}

TEST_F(LocationServiceTest, TrackFileFaultsAreLoggedAndTheAppKeepsRunning) {
  service.SetSettings({.source = Source::TrackFile, .trackFile = kFixtures + "no-such.gpx"});
  Step();
  EXPECT_EQ(log.Lines(LogLevel::Error),
            std::vector<std::string>{"LocationService : " + kFixtures + "no-such.gpx: cannot open the track file"});

  // Cleared between the parts, because the checks compare the complete list of errors or warnings.
  log.Clear();
  service.SetSettings({.source = Source::TrackFile});
  Step(2);
  EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{"LocationService : no track file is set to replay"})
      << "once, not every frame";

  log.Clear();
  std::string text = "$GPGGA,120000,4545.7200,N,00449.6200,E,1,08,0.9,170.0,M,47.0,M,,\n";
  for (int i = 0; i < 12; ++i) text += "noise\n";
  const std::string path = WriteFile("noisy.nmea", text);
  service.SetSettings({.source = Source::TrackFile, .trackFile = path});
  Step();
  const auto warnings = log.Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 11u);
  EXPECT_EQ(warnings[0], "LocationService : noisy.nmea:2: not an NMEA sentence; skipped");
  EXPECT_EQ(warnings[10], "LocationService : 2 more problems in " + path);
  // The good first line still counts despite the noise after it. The total also shows that the two
  // failed tracks before reported no position.
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(LocationServiceTest, SettingsAreChecked) {
  try {
    // The speed is checked in SetSettings itself, so the caller gets the exception and no frame is
    // needed.
    service.SetSettings({.source = Source::TrackFile, .replaySpeed = 0});
    FAIL() << "no error";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "LocationService : the replay speed must be above 0 (got 0.000000)");
  }
  EXPECT_EQ(LocationSettings::SourceNamed("gpsd"), Source::Gpsd);
  EXPECT_EQ(LocationSettings::SourceNamed("track"), Source::TrackFile);
  EXPECT_EQ(LocationSettings::SourceNamed("scripted"), Source::Scripted);
  // An unknown name gives none, leaving it to the caller to decide, instead of falling back to
  // some source.
  EXPECT_EQ(LocationSettings::SourceNamed("GPS"), std::nullopt);
}

TEST_F(LocationServiceTest, MissingGpsdIsAWarningAndTheFramesGoOn) {
  const std::string port = UnusedPort();
  service.SetSettings({.source = Source::Gpsd, .gpsdHost = "127.0.0.1", .gpsdPort = port});
  // The text stops at the opening bracket, so the reason given there may differ between systems.
  const std::string prefix = "LocationService : cannot reach gpsd at 127.0.0.1:" + port + " (";
  ASSERT_TRUE(StepUntil([&] { return log.ContainsPrefix(LogLevel::Warning, prefix); }, std::chrono::seconds(10)));
  // The frames go on after the failed attempt, and the warning must not come again during them.
  Step(10);
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u) << "one warning, not one a retry";
  EXPECT_TRUE(reported.empty());
}

}  // namespace
