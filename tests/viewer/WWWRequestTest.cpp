/*
 * Runs WWWRequest against the WebTest server and checks when requests complete and what they
 * report. A test creates requests, then steps the world until a completion arrives; the requests
 * share one client object in that world. Steps taken after a completion are there to catch a
 * callback that comes twice or should not come at all. Where the result itself matters, the test
 * keeps the request and reads it once done.
 */
#include "src/viewer/WWWRequest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/WebTest.h"

namespace {

using ::testing::ElementsAre;
using tavrel::WWWRequest;

class WWWRequestTest : public promenade::testing::WebTest {
 protected:
  // Starts a request and counts its completions; the test keeps no other
  // reference, as a renderer's Download keeps none.
  void Start(const std::string& url, int& completions, std::string* error = nullptr) {
    // The handler runs in a later step, so completions and error must outlive the request. It is
    // added after Create returns, which counts correctly only because Create does not complete the
    // request itself.
    WWWRequest::Create(url, world)->OnComplete.Add([&completions, error](WWWRequest& done) {
      ++completions;
      if (error) *error = done.error();
    });
  }

  // Looks only at root objects and leaves out those marked destroyed, so a replaced client is not
  // counted beside its successor. The pointers are borrowed from the world.
  std::vector<engine::GameObject*> ClientObjects() const {
    std::vector<engine::GameObject*> found;
    for (const auto& root : world.roots())
      if (!root->destroyed() && root->name() == "__Pano WWWClient__") found.push_back(root.get());
    return found;
  }
};

TEST_F(WWWRequestTest, RequestsRunOnOneClientObjectMadeOnFirstUseAndCompleteOnce) {
  server.Serve("/front.jpg", {.body = "front"});
  EXPECT_TRUE(ClientObjects().empty());
  int first = 0;
  int second = 0;
  // Starts as something other than empty, so the check for an empty error also proves that the
  // handler wrote it.
  std::string error = "unset";
  Start(server.Url("/front.jpg"), first, &error);
  Start(server.Url("/front.jpg"), second);
  EXPECT_EQ(ClientObjects().size(), 1u);
  ASSERT_TRUE(StepUntil([&] { return first && second; }));
  // Goes on stepping after both have finished, so that a repeated completion would show in the
  // counts.
  Step(5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(error, "");
  EXPECT_EQ(ClientObjects().size(), 1u);
}

TEST_F(WWWRequestTest, EveryUrlPassesThroughTheRewrite) {
  server.Serve("/tiles/front.jpg", {.body = "front"});
  WWWRequest::OnPrepareURL(world) = [this](const std::string& url) {
    return server.Url("/tiles/" + url.substr(url.rfind('/') + 1) + "?key=SECRET");
  };
  auto request = WWWRequest::Create("pano://faces/front.jpg", world);
  ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
  EXPECT_FALSE(request->hasErrors()) << request->error();
  EXPECT_EQ(request->text(), "front");
  EXPECT_EQ(request->url(), server.Url("/tiles/front.jpg?key=SECRET"));
  EXPECT_THAT(server.targets(), ElementsAre("/tiles/front.jpg?key=SECRET"));

  engine::World fresh;
  EXPECT_FALSE(WWWRequest::OnPrepareURL(fresh)) << "a new World starts without a rewrite";
}

TEST_F(WWWRequestTest, AFailureCompletesWithAnErrorWithoutTheQuery) {
  int completions = 0;
  std::string error;
  Start(server.Url("/missing.jpg?key=SECRET"), completions, &error);
  ASSERT_TRUE(StepUntil([&] { return completions > 0; }));
  // The message names the address without its query, so a key passed there does not reach error
  // texts or logs made from them.
  EXPECT_EQ(error, server.Url("/missing.jpg") + ": HTTP status 404");
}

TEST_F(WWWRequestTest, DisposedRequestsAndThoseOfADestroyedClientRaiseNothing) {
  server.Serve("/front.jpg", {.body = "front"});
  int disposed = 0;
  auto request = WWWRequest::Create(server.Url("/front.jpg"), world);
  request->OnComplete.Add([&](WWWRequest&) { ++disposed; });
  // Nothing is stepped between creating, disposing and destroying, so both requests are given up
  // before a frame could complete them.
  request->Dispose();
  int orphaned = 0;
  Start(server.Url("/front.jpg"), orphaned);
  world.DestroyImmediate(*ClientObjects().front());

  int later = 0;
  Start(server.Url("/front.jpg"), later);
  EXPECT_EQ(ClientObjects().size(), 1u) << "a new client object replaces the destroyed one";
  // The later request shows that the new client works, and its completion plus ten more steps
  // gives the two abandoned ones time to call back if they were going to.
  ASSERT_TRUE(StepUntil([&] { return later > 0; }));
  Step(10);
  EXPECT_EQ(client.pendingCount(), 0u);
  EXPECT_EQ(disposed, 0);
  EXPECT_EQ(orphaned, 0);
}

}  // namespace
