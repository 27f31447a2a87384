#include "engine/net/WebRequest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/net/WebClient.h"
#include "tests/support/WebTest.h"

namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

using WebRequestTest = promenade::testing::WebTest;

TEST_F(WebRequestTest, ASuccessfulGetCompletesOnceOnALaterFrame) {
  server.Serve("/faces/front.jpg", {.body = "front bytes"});
  server.Serve("/faces/back.jpg", {.body = "back bytes"});
  std::shared_ptr<Watched> second;
  auto first = std::make_shared<Watched>();
  const std::int64_t startFrame = world.frameCount();
  // A request started from a completion, when the loop is already past the
  // network work of that frame, still waits for a later frame.
  first->request = client.Get(server.Url("/faces/front.jpg"), [&](engine::WebRequest& done) {
    ++first->completions;
    first->completedFrame = world.frameCount();
    EXPECT_TRUE(done.isDone());
    second = Watch(server.Url("/faces/back.jpg"));
  });
  Finish(*first);
  ASSERT_TRUE(second);
  Finish(*second);
  Step(10);

  EXPECT_EQ(first->completions, 1);
  EXPECT_EQ(second->completions, 1);
  EXPECT_GT(first->completedFrame, startFrame);
  EXPECT_GT(second->completedFrame, first->completedFrame);
  const engine::WebRequest& request = *first->request;
  EXPECT_FALSE(request.hasErrors()) << request.error();
  EXPECT_EQ(request.statusCode(), 200);
  EXPECT_EQ(request.text(), "front bytes");
  EXPECT_EQ(second->request->text(), "back bytes");
  EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(WebRequestTest, FailuresReportAnErrorThatNamesTheUrlButNotItsSecrets) {
  std::string refused;
  {
    promenade::testing::HttpServer gone;
    refused = gone.Url("/tile?key=SECRET");
  }
  const std::string port = std::to_string(server.port());
  struct Case {
    std::string url;
    std::string redacted;
    std::string reason;
    long status;
  };
  const Case cases[] = {
      {server.Url("/missing.jpg?key=SECRET&x=1"), server.Url("/missing.jpg"), "HTTP status 404", 404},
      {"http://user:SECRET@127.0.0.1:" + port + "/missing.jpg#SECRET", server.Url("/missing.jpg"), "HTTP status 404",
       404},
      {refused, refused.substr(0, refused.find('?')), "onnect", 0},
      {"file:///etc/hostname?key=SECRET", "file:///etc/hostname", "only http and https are fetched", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto watched = Watch(c.url);
    Finish(*watched);
    const engine::WebRequest& request = *watched->request;
    EXPECT_TRUE(request.hasErrors());
    EXPECT_THAT(request.error(), HasSubstr(c.redacted + ": "));
    EXPECT_THAT(request.error(), HasSubstr(c.reason));
    EXPECT_THAT(request.error(), Not(HasSubstr("SECRET")));
    EXPECT_EQ(request.statusCode(), c.status);
  }
}

TEST_F(WebRequestTest, ABodyOverTheCapFailsWithOrWithoutAnAnnouncedLength) {
  client.settings.maxBodyBytes = 1024;
  struct Case {
    std::size_t size;
    bool sendLength;
    bool fits;
  };
  const Case cases[] = {{1024, true, true}, {1025, true, false}, {1024, false, true}, {64 * 1024, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes, length sent: " << c.sendLength);
    const std::string path = "/body-" + std::to_string(c.size) + (c.sendLength ? "-known" : "-open");
    server.Serve(path, {.body = std::string(c.size, 'x'), .sendLength = c.sendLength});
    auto watched = Watch(server.Url(path + "?key=SECRET"));
    Finish(*watched);
    const engine::WebRequest& request = *watched->request;
    if (c.fits) {
      EXPECT_FALSE(request.hasErrors()) << request.error();
      EXPECT_EQ(request.bytes().size(), c.size);
    } else {
      EXPECT_EQ(request.error(), server.Url(path) + ": the response is larger than the limit of 1024 bytes");
      EXPECT_TRUE(request.bytes().empty());
    }
  }
}

TEST_F(WebRequestTest, ASlowServerTimesOut) {
  client.settings.timeout = 200ms;
  server.Serve("/slow", {.body = "late", .delay = 30s});
  auto watched = Watch(server.Url("/slow?key=SECRET"));
  Finish(*watched);
  EXPECT_THAT(watched->request->error(), HasSubstr("timed out"));
  EXPECT_THAT(watched->request->error(), Not(HasSubstr("SECRET")));
}

TEST_F(WebRequestTest, CancelledRequestsAndThoseOfDestroyedOwnersReportNothing) {
  server.Serve("/a", {.body = "a"});
  engine::GameObject& owner = world.CreateGameObject("Owner");
  auto cancelled = Watch(server.Url("/a"));
  auto orphaned = Watch(server.Url("/a"), &owner);
  auto kept = Watch(server.Url("/a"), &world.CreateGameObject("Other owner"));
  cancelled->request->Cancel();
  world.Destroy(owner);
  Finish(*kept);
  Step(10);

  EXPECT_EQ(cancelled->completions, 0);
  EXPECT_TRUE(cancelled->request->isCancelled());
  EXPECT_EQ(orphaned->completions, 0);
  EXPECT_FALSE(orphaned->request->isDone());
  EXPECT_EQ(kept->completions, 1);
  EXPECT_EQ(client.pendingCount(), 0u);
  kept->request->Cancel();
  EXPECT_FALSE(kept->request->isCancelled()) << "cancelling after completion changes nothing";
}

TEST_F(WebRequestTest, ARequestOutlivingItsWorldIsHarmless) {
  server.Serve("/slow", {.body = "late", .delay = 30s});
  std::optional<engine::World> other(std::in_place);
  int completions = 0;
  auto request = engine::WebClient::Of(*other).Get(server.Url("/slow"), [&](engine::WebRequest&) { ++completions; });
  other->Step(1.0f / 60);
  other.reset();
  request->Cancel();
  EXPECT_EQ(request->texture(), nullptr);
  EXPECT_EQ(completions, 0);
}

// A texture stand-in until a real decoder is installed: it keeps the bytes.
class FakeTexture : public engine::Object {
 public:
  explicit FakeTexture(std::string pixels) : pixels(std::move(pixels)) {}
  std::string pixels;
};

class TextureTest : public WebRequestTest {
 protected:
  TextureTest()
      : _previous(engine::SetTextureDecoder([this](std::span<const std::uint8_t> bytes) -> std::unique_ptr<engine::Object> {
          ++decodes;
          std::string pixels(bytes.begin(), bytes.end());
          if (pixels == "garbage") throw std::runtime_error("not a JPEG or PNG picture");
          return std::make_unique<FakeTexture>(pixels);
        })) {}
  ~TextureTest() override { engine::SetTextureDecoder(std::move(_previous)); }

  std::shared_ptr<engine::WebRequest> Fetch(const std::string& target) {
    auto watched = Watch(server.Url(target));
    Finish(*watched);
    return watched->request;
  }

  int decodes = 0;

 private:
  engine::TextureDecoder _previous;
};

TEST_F(TextureTest, IsDecodedOnFirstUseThenKeptAndOutlivesTheRequest) {
  server.Serve("/front.jpg", {.body = "pixels"});
  auto request = Fetch("/front.jpg");
  EXPECT_EQ(decodes, 0);
  engine::Ref<engine::Object> texture = request->texture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(request->texture(), texture.get());
  EXPECT_EQ(decodes, 1);
  EXPECT_EQ(dynamic_cast<FakeTexture&>(*texture).pixels, "pixels");
  request.reset();
  EXPECT_TRUE(texture) << "the World keeps the texture";
}

TEST_F(TextureTest, FailuresGiveNoTextureOrAClearError) {
  server.Serve("/garbage.jpg", {.body = "garbage"});
  EXPECT_EQ(Fetch("/missing.jpg?key=SECRET")->texture(), nullptr);
  EXPECT_EQ(decodes, 0);
  auto garbage = Fetch("/garbage.jpg");
  try {
    garbage->texture();
    ADD_FAILURE() << "no error for a body that is not a picture";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), server.Url("/garbage.jpg") + ": not a JPEG or PNG picture");
  }
  engine::SetTextureDecoder(nullptr);
  EXPECT_THROW(garbage->texture(), std::logic_error);
}

}  // namespace
