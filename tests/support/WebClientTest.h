#pragma once
// A World fixture with the World's web client, in both builds, and requests
// whose completions are counted. Replies take real time, so StepUntil steps
// frames (waiting for network activity in between, never for a fixed time)
// until a condition holds, and gives up after a generous limit so a fault
// cannot hang the run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/WebClient.h"
#include "tests/support/WorldTest.h"

namespace promenade::testing {

class WebClientTest : public WorldTest {
 protected:
  // A request whose completion is counted and kept.
  struct Watched {
    std::shared_ptr<engine::WebRequest> request;
    int completions = 0;
    std::int64_t completedFrame = -1;
  };

  std::shared_ptr<Watched> Watch(const std::string& url, const engine::Object* owner = nullptr) {
    auto watched = std::make_shared<Watched>();
    watched->request = client.Get(url, [this, raw = watched.get()](engine::WebRequest&) {
      ++raw->completions;
      raw->completedFrame = world.frameCount();
    }, owner);
    return watched;
  }

  bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      client.WaitForActivity(std::chrono::milliseconds(20));
      Step();
    }
    return true;
  }

  void Finish(const Watched& watched) {
    ASSERT_TRUE(StepUntil([&] { return watched.completions > 0; })) << "no completion in time";
  }

  engine::WebClient& client = engine::WebClient::Of(world);
};

}  // namespace promenade::testing
