#pragma once
// A World fixture with the World's web client and a local HTTP server.
// Network replies take real time, so StepUntil steps frames (waiting for
// network activity in between, never for a fixed time) until a condition
// holds, and gives up after a generous limit so a fault cannot hang the run.
#include <chrono>
#include <functional>

#include "engine/net/WebClient.h"
#include "tests/support/HttpServer.h"
#include "tests/support/WorldTest.h"

namespace promenade::testing {

class WebTest : public WorldTest {
 protected:
  bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      client.WaitForActivity(std::chrono::milliseconds(20));
      Step();
    }
    return true;
  }

  engine::WebClient& client = engine::WebClient::Of(world);
  HttpServer server;
};

}  // namespace promenade::testing
