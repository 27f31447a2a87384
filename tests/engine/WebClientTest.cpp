// The web client's own bookkeeping, one piece in both builds: when
// completions are reported, cancelled and orphaned requests, the requests it
// refuses. None of these reaches the network, so they run in the browser's
// build too.
#include "engine/net/WebClient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "tests/support/WebClientTest.h"

namespace {

using WebClientTest = promenade::testing::WebClientTest;

TEST_F(WebClientTest, EvenAnImmediateFailureStartedEarlyInAFrameIsReportedOnALaterFrame) {
  std::shared_ptr<Watched> rejected;
  std::int64_t startFrame = -1;
  world.AddFrameHook(engine::FramePhase::Input, [&] {
    if (rejected) return;
    startFrame = world.frameCount();
    rejected = Watch("file:///etc/hostname");
  });
  Step();
  ASSERT_TRUE(rejected);
  Finish(*rejected);
  EXPECT_TRUE(rejected->request->hasErrors());
  EXPECT_GT(rejected->completedFrame, startFrame);
}

TEST_F(WebClientTest, OnlyHttpIsFetchedAndARefusalIsReportedOnceUnlessCancelledOrOrphaned) {
  const std::string refusedUrls[] = {"file:///etc/hostname?key=SECRET", "ftp://host/a", "javascript:alert(1)",
                                     "not a url", "httpx://host/a"};
  std::vector<std::shared_ptr<Watched>> refused;
  for (const std::string& url : refusedUrls) refused.push_back(Watch(url));
  engine::GameObject& owner = world.CreateGameObject("Owner");
  auto cancelled = Watch("file:///cancelled");
  auto orphaned = Watch("file:///orphaned", &owner);
  cancelled->request->Cancel();
  world.DestroyImmediate(owner);  // gone before the next frame reports
  Step(3);

  for (const auto& watched : refused) {
    const engine::WebRequest& request = *watched->request;
    SCOPED_TRACE(request.url());
    EXPECT_EQ(watched->completions, 1);
    EXPECT_EQ(request.error(), engine::RedactUrl(request.url()) + ": only http and https are fetched");
    EXPECT_EQ(request.statusCode(), 0);
  }
  EXPECT_EQ(cancelled->completions, 0);
  EXPECT_TRUE(cancelled->request->isCancelled());
  EXPECT_EQ(orphaned->completions, 0);
  EXPECT_FALSE(orphaned->request->isDone());
  EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(RedactUrlTest, KeepsSchemeHostPortAndPathOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://maps.example.com/cbk?output=tile&key=K", "https://maps.example.com/cbk"},
      {"http://user:pass@host:8080/a/b#frag", "http://host:8080/a/b"},
      {"http://host?key=K", "http://host"},
      {"http://host/mail@box/x", "http://host/mail@box/x"},
      {"not a url", "not a url"},
  };
  for (const auto& [url, redacted] : cases) EXPECT_EQ(engine::RedactUrl(url), redacted) << url;
}

}  // namespace
