#pragma once
// A World whose street-level panorama service is the loopback fake, with a
// time-out well below the fake's slow answers, and two linked panoramas.
#include <string>

#include "src/viewer/GoogleStreetViewSettings.h"
#include "tests/support/StreetViewFake.h"
#include "tests/support/WebTest.h"

namespace promenade::testing {

// Points the World's street-level settings at the fake (its hosts, "pb"
// templates and callbacks), with no key and a time-out well below its slow
// answers.
inline void UseStreetViewFake(engine::World& world, const StreetViewFake& fake) {
  tavrel::GoogleStreetViewSettings& settings = tavrel::GoogleStreetViewSettings::Of(world);
  settings.apiKey = "";
  settings.apiHost = settings.userContentMetaHost = settings.tileHost = settings.userContentTileHost = fake.host();
  settings.byIdPb = settings.userContentPb = StreetViewFake::byIdPb;
  settings.byPositionPb = StreetViewFake::byPositionPb;
  settings.byIdCallback = settings.byPositionCallback = StreetViewFake::callback;
  // Long enough for a redirect loop's hops on a loaded two-core sanitizer run.
  settings.timeout = std::chrono::milliseconds(8000);
}

// Two panoramas about 10 m apart, each the other's neighbour: "pano-a"
// ("Rue Haute") and, north-east of it, "pano-b" ("Place du Marché").
inline void AddTwoNeighbours(StreetViewFake& fake) {
  fake.Add({.id = "pano-a", .longitude = 2.35, .latitude = 48.85, .altitude = 35, .title = "Rue Haute",
            .northElement = 260, .neighbours = {"pano-b"}});
  fake.Add({.id = "pano-b", .longitude = 2.35008, .latitude = 48.85006, .title = "Place du Marché",
            .northElement = 100, .neighbours = {"pano-a"}});
}

class StreetViewTest : public WebTest {
 protected:
  static constexpr const char* kKey = "TEST-KEY-5ec4e7";

  StreetViewTest() {
    UseStreetViewFake(world, fake);
    AddTwoNeighbours(fake);
  }

  // No log line nor error text may carry the key.
  void ExpectKeyNowhere() const {
    for (const auto& entry : log.entries()) EXPECT_EQ(entry.message.find(kKey), std::string::npos) << entry.message;
  }

  std::string Host(const std::string& path) const { return fake.host() + path; }

  StreetViewFake fake;
};

}  // namespace promenade::testing
