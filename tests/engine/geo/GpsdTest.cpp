// Drives a real gpsd: gpsfake (from gpsd-clients) starts gpsd on a loopback
// port and feeds it the fixture's NMEA log over and over; the location
// service must report the log's positions, and warn when the daemon stops.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/geo/LocationService.h"
#include "tests/support/WorldTest.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

using engine::LogLevel;
using engine::Vector2;
using engine::geo::LocationService;
using engine::geo::LocationSettings;
using Clock = std::chrono::steady_clock;

const std::string kLog = std::string(PROMENADE_SOURCE_DIR) + "/tests/fixtures/geo/walk.nmea";
// The positions of the fixture as x = longitude, y = latitude. They have to match walk.nmea, since
// the test demands that each is reported and that nothing else is.
const std::vector<Vector2> kWalk{{4.8270f, 45.7620f}, {4.8272f, 45.7621f}, {4.8274f, 45.7622f}, {4.8276f, 45.7623f}};
// gpsd lives in sbin, which a plain user's PATH may lack.
const std::string kSearchPath = std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin") + ":/usr/sbin:/sbin";

// Tries the program in each directory of the search path. The end of the string counts as a last
// colon: in "/usr/bin:/bin" the pieces end at 8 and 13, after which start is 14, past the size of
// 13, and the loop ends.
bool Installed(const std::string& program) {
  std::size_t start = 0;
  while (start <= kSearchPath.size()) {
    const std::size_t colon = std::min(kSearchPath.find(':', start), kSearchPath.size());
    const std::filesystem::path candidate = std::filesystem::path(kSearchPath.substr(start, colon - start)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = colon + 1;
  }
  return false;
}

// Binding to port 0, as left by the zeroed address, lets the system choose a port, which
// getsockname reads back. The probe is closed so that gpsd can bind the port; it is not reserved
// in between.
int FreePort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return ntohs(address.sin_port);
}

// A connection that succeeds proves that something listens on the port. It is closed at once,
// without any data sent.
bool Accepts(int port) {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool accepted = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return accepted;
}

// The condition is tested before the deadline, so it runs at least once and one that already holds
// succeeds whatever the limit. The steady clock keeps changes of the system time out of the wait.
bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// gpsfake and the gpsd it starts, in a process group of their own so that
// both go at the end, whatever happens in the test.
class FakeGps {
 public:
  explicit FakeGps(int port) {
    const std::string portText = std::to_string(port);
    const std::string pathVariable = "PATH=" + kSearchPath;
    std::vector<std::string> environment{pathVariable};
    // The inherited PATH is dropped, so the extended one put in first is the only one the child
    // sees.
    for (char** variable = environ; *variable; ++variable)
      if (std::string_view(*variable).substr(0, 5) != "PATH=") environment.emplace_back(*variable);
    std::vector<char*> envp;
    // Pointers are taken once the vector is complete: adding a string could move the others and
    // leave earlier pointers dangling. The null at the end is what the spawn call needs to find
    // the end of the list.
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> arguments{"gpsfake", "-q", "-c", "0.1", "-P", portText, kLog};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child the leader of a new group whose number equals its pid. That is what
    // lets Stop() signal gpsfake and gpsd together through -_pid, without touching the test
    // itself.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string output = ::testing::TempDir() + "gpsfake.log";
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so standard error is duplicated after
    // standard output points to the log file.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // A failed spawn leaves the pid at 0, which started() reports and which turns Stop() into a
    // no-op.
    if (posix_spawnp(&_pid, "gpsfake", &files, &attributes, argv.data(), envp.data()) != 0) _pid = 0;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
  }
  ~FakeGps() { Stop(); }

  bool started() const { return _pid > 0; }

  // Asks the group to end, gives gpsfake five seconds, then kills it. May be called more than
  // once: the test stops the daemon itself and the destructor calls this again.
  void Stop() {
    if (_pid <= 0) return;
    kill(-_pid, SIGTERM);
    // A successful waitpid also reaps the child, so no zombie stays behind; WNOHANG keeps each
    // poll from blocking past the limit.
    if (!WaitFor([&] { return waitpid(_pid, nullptr, WNOHANG) == _pid; }, std::chrono::seconds(5))) {
      kill(-_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
    kill(-_pid, SIGKILL);  // gpsd, should it outlive gpsfake
    // Forgets the pid so that a later call cannot signal a group number the system has since given
    // to other processes.
    _pid = 0;
  }

 private:
  pid_t _pid = 0;
};

class GpsdTest : public promenade::testing::WorldTest {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so machines without gpsd see a skipped
    // test and not a failure.
    if (!Installed("gpsd") || !Installed("gpsfake"))
      GTEST_SKIP() << "gpsd or gpsfake is not installed (Debian packages gpsd and gpsd-clients; scripts/setup installs them)";
  }
  // Runs one frame before each check, so the world keeps moving while the test waits for the
  // daemon.
  bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    return WaitFor(
        [&] {
          Step();
          return done();
        },
        limit);
  }
};

TEST_F(GpsdTest, ReportsThePositionsGpsdGetsAndWarnsWhenItStops) {
  const int port = FreePort();
  FakeGps fake(port);
  ASSERT_TRUE(fake.started()) << "gpsfake did not start";
  // The service is set up only after gpsd accepts connections, so its first attempt does not meet
  // a closed port.
  ASSERT_TRUE(WaitFor([&] { return Accepts(port); }, std::chrono::seconds(15))) << "gpsd never listened on " << port;

  auto& service = world.CreateGameObject("Map").AddComponent<LocationService>();
  service.SetSettings({.source = LocationSettings::Source::Gpsd, .gpsdHost = "127.0.0.1", .gpsdPort = std::to_string(port)});
  std::vector<Vector2> reported;
  service.OnLocationChanged.Add([&](Vector2 position) { reported.push_back(position); });

  // gpsfake repeats the log, so every position comes round; the first may be
  // swallowed while gpsd recognises the device.
  std::set<std::size_t> seen;
  // Counts which positions of the walk have been reported so far, starting afresh at each call.
  // The tolerance of 0.00001 degrees lies above the float spacing near 45.76, about 0.000004, and
  // well below the 0.0001 between neighbouring latitudes, so one report cannot match two points.
  auto matchAll = [&] {
    seen.clear();
    for (Vector2 position : reported)
      for (std::size_t i = 0; i < kWalk.size(); ++i)
        if (std::abs(position.x - kWalk[i].x) < 1e-5f && std::abs(position.y - kWalk[i].y) < 1e-5f) seen.insert(i);
    return seen.size() == kWalk.size();
  };
  EXPECT_TRUE(StepUntil(matchAll, std::chrono::seconds(30))) << seen.size() << " of the log's positions reported";
  // The opposite check: each report must be a position of the log, so a wrongly parsed or swapped
  // coordinate fails even when all four points were seen.
  for (Vector2 position : reported) {
    const bool fromTheLog = std::any_of(kWalk.begin(), kWalk.end(), [&](Vector2 walk) {
      return std::abs(position.x - walk.x) < 1e-5f && std::abs(position.y - walk.y) < 1e-5f;
    });
    EXPECT_TRUE(fromTheLog) << position.x << ", " << position.y;
  }
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LocationService : connected to gpsd at 127.0.0.1:" + std::to_string(port)));

  fake.Stop();
  EXPECT_TRUE(StepUntil([&] { return log.ContainsPrefix(LogLevel::Warning, "LocationService : lost gpsd at 127.0.0.1:"); },
                        std::chrono::seconds(10)));
  // Runs a few more frames after the loss, which the service has to get through without its
  // daemon.
  Step(5);
}

}  // namespace
