#pragma once
// The web client's fixture with a local HTTP server.
#include "tests/support/HttpServer.h"
#include "tests/support/WebClientTest.h"

namespace promenade::testing {

class WebTest : public WebClientTest {
 protected:
  HttpServer server;
};

}  // namespace promenade::testing
