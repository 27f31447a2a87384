/*
 * Runs whole panorama loads against a fake street view server. A request registers its key,
 * fetches metadata if asked to, downloads a grid of tiles, stitches them and crops the empty
 * border, then raises its events. The tests step the world until the request is done and compare
 * the events, the picture, the targets the server saw and the log. Faults set on the fake show
 * which failures end a load and which only cost a warning.
 */
#include "src/viewer/GoogleStreetViewRequest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/viewer/StreetViewTest.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using Fault = promenade::testing::StreetViewFake::Fault;
using Target = promenade::testing::StreetViewFake::Target;
using promenade::testing::StreetViewFake;
using tavrel::GoogleStreetViewRequest;

class GoogleStreetViewRequestTest : public promenade::testing::StreetViewTest {
 protected:
  // Runs the request to its end, recording its events and its texture as
  // they are handed over.
  struct Outcome {
    std::vector<std::string> events;
    engine::Ref<engine::Texture2D> texture;
    std::string error;
  };
  // The handlers capture the local outcome by reference, so the request has to raise its last
  // event before this method returns; stepping until isDone ensures that.
  Outcome Run(const std::shared_ptr<GoogleStreetViewRequest>& request) {
    Outcome outcome;
    request->OnComplete.Add([&](GoogleStreetViewRequest& done) {
      outcome.events.push_back("complete");
      // The reference is taken inside the handler because the request gives up its texture once
      // its events are over, and texture() is null from then on.
      outcome.texture = done.texture();
      outcome.error = done.error();
    });
    request->OnSuccess.Add([&](GoogleStreetViewRequest&) { outcome.events.push_back("success"); });
    request->OnError.Add([&](GoogleStreetViewRequest&) { outcome.events.push_back("error"); });
    // The limit is generous because some tests make the server slow, and the request then ends
    // only after its own timeout.
    EXPECT_TRUE(StepUntil([&] { return request->isDone(); }, std::chrono::seconds(30)));
    // The key registration is not awaited: it may still be on its way.
    EXPECT_TRUE(StepUntil([&] { return client.pendingCount() == 0; })) << "nothing left running";
    return outcome;
  }

  // The colour of a pixel of the texture, counted from its top-left.
  static std::array<int, 3> TopLeftPixel(engine::Texture2D& texture, int x, int y) {
    // Rows are stored from the bottom up: in a picture 1664 high, y = 0 reads row 1663.
    const engine::Image& image = texture.image();
    const std::uint8_t* pixel = image.Row(image.height - 1 - y) + x * image.channels;
    return {pixel[0], pixel[1], pixel[2]};
  }
  // The fake paints the column into red and the row into green, so one pixel tells which tile it
  // came from and whether it landed in the right place.
  static std::array<int, 3> TileColour(int x, int y) {
    return {StreetViewFake::Red(x), StreetViewFake::Green(y), StreetViewFake::blue};
  }
};

TEST_F(GoogleStreetViewRequestTest, ByIdentifierTheMetadataComesFirstThenTheTilesStitchAndCrop) {
  auto request = GoogleStreetViewRequest::Create(kKey, "pano-a", 3, true, "fr", world);
  // Zoom 3 means 8 x 4 tiles of 512 pixels, a grid of 4096 x 2048.
  EXPECT_EQ(request->maxX, 8);
  EXPECT_EQ(request->maxY, 4);
  Outcome outcome = Run(request);
  // OnComplete comes before OnSuccess or OnError, so a handler of the first can't rely on the
  // second having run.
  EXPECT_THAT(outcome.events, ::testing::ElementsAre("complete", "success")) << outcome.error;
  ASSERT_TRUE(outcome.texture);
  // 0.8125 of the 4096 x 2048 grid shows picture: the rest is cut away.
  EXPECT_EQ(outcome.texture->width(), 3328);
  EXPECT_EQ(outcome.texture->height(), 1664);
  EXPECT_EQ(TopLeftPixel(*outcome.texture, 0, 0), TileColour(0, 0));
  // Dividing by 512 gives the tile: 3327 falls in column 6, 700 in column 1 and 3000 in column 5,
  // while row 1663 falls in tile row 3.
  EXPECT_EQ(TopLeftPixel(*outcome.texture, 3327, 0), TileColour(6, 0));
  EXPECT_EQ(TopLeftPixel(*outcome.texture, 700, 600), TileColour(1, 1));
  EXPECT_EQ(TopLeftPixel(*outcome.texture, 3000, 1663), TileColour(5, 3));
  // All 8 x 4 tiles are fetched, even column 7, which starts at pixel 3584 and is cut away by the
  // crop.
  EXPECT_EQ(request->countSuccess, 32);
  EXPECT_EQ(request->panoID(), "pano-a");
  EXPECT_FLOAT_EQ(request->northPan(), 100);
  ASSERT_TRUE(request->meta());
  EXPECT_EQ(request->meta()->nearestDirections().size(), 1u);
  EXPECT_EQ(request->texture(), nullptr) << "disposed after its events";

  // Requests arrive in any order: the tiles run side by side.
  const std::vector<std::string> targets = fake.server.targets();
  // The two requests besides the tiles are the key registration and the metadata.
  EXPECT_EQ(targets.size(), 2u + 32u);
  EXPECT_THAT(targets, ::testing::Contains(std::string("/maps/api/js?key=") + kKey));
  EXPECT_THAT(targets, ::testing::Contains("/maps/api/js/GeoPhotoService.GetMetadata?pb=pano-a!fr&callback=_fakeCallback"));
  EXPECT_THAT(targets, ::testing::Contains("/cbk?cb_client=apiv3&authuser=0&hl=en&panoid=pano-a&output=tile&x=0&y=0&zoom=3&nbt&fover=2"));
  EXPECT_THAT(targets, ::testing::Contains("/cbk?cb_client=apiv3&authuser=0&hl=en&panoid=pano-a&output=tile&x=7&y=3&zoom=3&nbt&fover=2"));
  EXPECT_EQ(fake.server.RequestCount("/cbk"), 32);
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(GoogleStreetViewRequestTest, ByPositionWithoutMetadataAndForUserContentEachAskTheirOwnWay) {
  // The slash and the space in this identifier must arrive as %2F and %20, or they would change
  // the path and the query.
  fake.Add({.id = "AF1QipM/x y", .longitude = 5.0, .latitude = 45.0, .northElement = 0});
  struct Case {
    const char* name;
    std::function<std::shared_ptr<GoogleStreetViewRequest>()> create;
    std::string metaTarget;  // empty: none asked
    std::string firstTile;
    std::string panoID;
    bool userContent;
  };
  // Create takes the longitude first, whereas the search target puts the latitude first: 2.35007,
  // 48.85005 becomes 48.85005!2.35007.
  const Case cases[] = {
      {"nearest to a position", [&] { return GoogleStreetViewRequest::Create(kKey, 2.35007, 48.85005, 1, "de", world); },
       "/maps/api/js/GeoPhotoService.SingleImageSearch?pb=48.85005!2.35007!750!de&callback=_fakeCallback",
       "/cbk?cb_client=apiv3&authuser=0&hl=en&panoid=pano-b&output=tile&x=0&y=0&zoom=1&nbt&fover=2", "pano-b", false},
      {"without metadata", [&] { return GoogleStreetViewRequest::Create(kKey, "pano-a", 1, false, "en", world); }, "",
       "/cbk?cb_client=apiv3&authuser=0&hl=en&panoid=pano-a&output=tile&x=0&y=0&zoom=1&nbt&fover=2", "pano-a", false},
      {"user content", [&] { return GoogleStreetViewRequest::Create(kKey, "AF1QipM/x y", 1, true, "en", world); },
       "/maps/photometa/v1?authuser=0&hl=en&pb=AF1QipM%2Fx%20y!en", "/p/AF1QipM%2Fx%20y=x0-y0-z1", "AF1QipM/x y",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = c.create();
    // The server keeps its targets over all cases, so only those after this count are compared
    // with the current case.
    const std::size_t before = fake.server.targets().size();
    Outcome outcome = Run(request);
    EXPECT_THAT(outcome.events, ::testing::ElementsAre("complete", "success")) << outcome.error;
    ASSERT_TRUE(outcome.texture);
    // Zoom 1 is 2 x 1 tiles, or 1024 x 512, and 0.8125 of that is 832 x 416.
    EXPECT_EQ(outcome.texture->width(), 832);
    EXPECT_EQ(outcome.texture->height(), 416);
    // For a search by position the identifier is known only from the answer, and the tiles are
    // then asked for under it.
    EXPECT_EQ(request->panoID(), c.panoID);
    EXPECT_EQ(request->isUserContent(), c.userContent);
    EXPECT_EQ(request->meta() != nullptr, !c.metaTarget.empty());
    const std::vector<std::string> targets = fake.server.targets();
    const std::vector<std::string> asked(targets.begin() + static_cast<std::ptrdiff_t>(before), targets.end());
    if (!c.metaTarget.empty()) {
      EXPECT_THAT(asked, ::testing::Contains(c.metaTarget));
    }
    EXPECT_THAT(asked, ::testing::Contains(c.firstTile));
  }
}

TEST_F(GoogleStreetViewRequestTest, AFailedTileStaysBlackWithAWarningAndTheOthersStillMakeThePicture) {
  // Zoom 3: an 8 x 4 grid; the tiles of column 0 arrive (so the crop finds
  // the picture's height there), the others fail, each fault in turn.
  const Fault faults[] = {Fault::notFound, Fault::serverError, Fault::garbage, Fault::oversized,
                          Fault::closeMidBody, Fault::redirectLoop, Fault::slow};
  // The term 7 * y vanishes modulo 7, so the fault depends on the column alone: column 1 gets
  // notFound in all four rows and column 7 gets slow.
  fake.SetTileFault([&](int x, int y, int) { return x == 0 ? Fault::none : faults[(x - 1 + 7 * y) % 7]; });
  auto request = GoogleStreetViewRequest::Create(kKey, "pano-a", 3, true, "en", world);
  Outcome outcome = Run(request);
  EXPECT_THAT(outcome.events, ::testing::ElementsAre("complete", "success")) << outcome.error;
  // Only the four tiles of column 0 arrive, yet that is enough for the load to count as a success.
  EXPECT_EQ(request->countSuccess, 4);
  ASSERT_TRUE(outcome.texture);
  EXPECT_EQ(outcome.texture->width(), 3328);
  EXPECT_EQ(outcome.texture->height(), 1664);
  EXPECT_EQ(TopLeftPixel(*outcome.texture, 10, 10), TileColour(0, 0));
  EXPECT_EQ(TopLeftPixel(*outcome.texture, 500, 1600), TileColour(0, 3));
  // These points fall in columns 1, 2, 5, 1, 3 and 6, whose tiles all failed.
  for (auto [x, y] : {std::pair{600, 10}, {1100, 10}, {3000, 10}, {600, 600}, {1600, 1200}, {3300, 1600}})
    EXPECT_EQ(TopLeftPixel(*outcome.texture, x, y), (std::array<int, 3>{0, 0, 0})) << x << ", " << y;

  const std::string tile = "GoogleStreetView tile: " + Host("/cbk") + ": ";
  const auto warnings = log.Lines(engine::LogLevel::Warning);
  // Seven failed columns of four rows give one warning for each failed tile. Their order is not
  // fixed, so the checks below look for each message anywhere in the list.
  ASSERT_EQ(warnings.size(), 28u) << ::testing::PrintToString(warnings);
  EXPECT_THAT(warnings, ::testing::Contains(tile + "HTTP status 404"));
  EXPECT_THAT(warnings, ::testing::Contains(tile + "HTTP status 500"));
  EXPECT_THAT(warnings, ::testing::Contains(AllOf(StartsWith(tile), HasSubstr("redirects"))));
  EXPECT_THAT(warnings, ::testing::Contains(AllOf(StartsWith(tile), HasSubstr("timed out"))));
  EXPECT_THAT(warnings, ::testing::Contains(AllOf(StartsWith(tile), HasSubstr("closed"))));
  EXPECT_THAT(warnings, ::testing::Contains(AllOf(StartsWith(tile), HasSubstr("not a PNG or JPEG"))));
  EXPECT_THAT(warnings, ::testing::Contains(AllOf(StartsWith(tile), HasSubstr("corrupt PNG"))));
  for (const std::string& warning : warnings) EXPECT_THAT(warning, StartsWith(tile));
  ExpectKeyNowhere();
}

TEST_F(GoogleStreetViewRequestTest, WhenNoTileArrivesTheRequestFailsWithABlackPicture) {
  fake.SetFault(Target::tiles, Fault::notFound);
  auto request = GoogleStreetViewRequest::Create(kKey, "pano-a", 1, true, "en", world);
  Outcome outcome = Run(request);
  EXPECT_THAT(outcome.events, ::testing::ElementsAre("complete", "error"));
  EXPECT_EQ(outcome.error, "Can not download any part of the texture.");
  ASSERT_TRUE(outcome.texture);
  // With no picture to measure, nothing is cropped and the whole 1024 x 512 grid is handed over.
  EXPECT_EQ(outcome.texture->width(), 1024);
  EXPECT_EQ(outcome.texture->height(), 512);
  EXPECT_EQ(TopLeftPixel(*outcome.texture, 500, 200), (std::array<int, 3>{0, 0, 0}));
  // One warning for each of the two tiles at zoom 1.
  EXPECT_EQ(log.Lines(engine::LogLevel::Warning).size(), 2u);
}

TEST_F(GoogleStreetViewRequestTest, EveryMetadataFaultEndsTheRequestWithItsErrorAndNoTiles) {
  const std::string meta = Host("/maps/api/js/GeoPhotoService.GetMetadata") + ": ";
  struct Case {
    Fault fault;
    ::testing::Matcher<std::string> error;
  };
  // The first five faults break the transfer, and their errors name the host and path. In the last
  // two a body arrives but can't be used, so the error comes from reading it and carries no
  // address.
  const Case cases[] = {
      {Fault::notFound, meta + "HTTP status 404"},
      {Fault::serverError, meta + "HTTP status 500"},
      {Fault::slow, AllOf(StartsWith(meta), HasSubstr("timed out"))},
      {Fault::closeMidBody, AllOf(StartsWith(meta), HasSubstr("closed"))},
      {Fault::redirectLoop, AllOf(StartsWith(meta), HasSubstr("redirects"))},
      {Fault::garbage, "The panorama metadata is not a JSON array"},
      {Fault::oversized, "The panorama metadata is not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(static_cast<int>(c.fault)));
    fake.SetFault(Target::metadata, c.fault);
    log.Clear();
    auto request = GoogleStreetViewRequest::Create(kKey, "pano-a", 1, true, "en", world);
    Outcome outcome = Run(request);
    EXPECT_THAT(outcome.events, ::testing::ElementsAre("complete", "error"));
    EXPECT_THAT(outcome.error, c.error);
    // Without metadata no texture is handed over, unlike the load above where all tiles failed and
    // a black one was.
    EXPECT_FALSE(outcome.texture);
    EXPECT_EQ(request->countSuccess, 0);
  }
  // The count covers all seven cases, since the server is not reset between them.
  EXPECT_EQ(fake.server.RequestCount("/cbk"), 0) << "no tiles without metadata";
  // The log is cleared at the start of each case, so this finds only what the last one, oversized,
  // wrote.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "GoogleStreetViewRequest: The panorama metadata is not valid JSON"));
  ExpectKeyNowhere();
}

TEST_F(GoogleStreetViewRequestTest, NoImagesNearAPositionAndAnUnknownPanoramaAreErrors) {
  // Longitude 120 and latitude -33 are far from the panoramas the fake is given. The search by
  // position and the one by identifier must end with the same message.
  auto far = GoogleStreetViewRequest::Create(kKey, 120.0, -33.0, 0, "en", world);
  EXPECT_EQ(Run(far).error, "Search returned no images.");
  auto unknown = GoogleStreetViewRequest::Create(kKey, "no-such-pano", 0, true, "en", world);
  EXPECT_EQ(Run(unknown).error, "Search returned no images.");
  EXPECT_EQ(fake.server.RequestCount("/cbk"), 0);
}

TEST_F(GoogleStreetViewRequestTest, AFailedKeyRegistrationIsAWarningAndTheLoadGoesOn) {
  fake.SetFault(Target::registration, Fault::serverError);
  // The registration runs beside the load, so its failure must not reach the request's error,
  // which stays empty.
  Outcome outcome = Run(GoogleStreetViewRequest::Create(kKey, "pano-a", 0, true, "en", world));
  EXPECT_EQ(outcome.error, "");
  EXPECT_THAT(log.Lines(engine::LogLevel::Warning),
              ::testing::ElementsAre("GoogleStreetView key registration: " + Host("/maps/api/js") + ": HTTP status 500"));
  ExpectKeyNowhere();

  // ElementsAre demands the exact list, so the warning from the first load has to go before the
  // second is checked.
  log.Clear();
  Outcome keyless = Run(GoogleStreetViewRequest::Create("", "pano-a", 0, true, "en", world));
  EXPECT_EQ(keyless.error, "");
  EXPECT_THAT(log.Lines(engine::LogLevel::Warning), ::testing::ElementsAre("GoogleStreetView: no API key is set"));
}

TEST_F(GoogleStreetViewRequestTest, ADisposedRequestRaisesNothingAndLeavesNothingRunning) {
  // Disposal is tried before the first step, after one, and after several, when different parts of
  // the load may be under way.
  for (int stepsBeforeDispose : {0, 1, 4}) {
    SCOPED_TRACE(stepsBeforeDispose);
    int events = 0;
    auto request = GoogleStreetViewRequest::Create(kKey, "pano-a", 2, true, "en", world);
    request->OnComplete.Add([&](GoogleStreetViewRequest&) { ++events; });
    for (int i = 0; i < stepsBeforeDispose; ++i) {
      // Waiting briefly for network activity gives the next step something to process, so that the
      // load really advances before it is disposed.
      client.WaitForActivity(std::chrono::milliseconds(50));
      Step();
    }
    request->Dispose();
    EXPECT_EQ(request->tempTexture(), nullptr);
    EXPECT_TRUE(request->requests.empty());
    // A completion still queued would be delivered during these steps and raise the count.
    Step(5);
    EXPECT_EQ(events, 0);
  }
  // Checked once after the loop: the transfers of all three disposed requests must drain from the
  // client.
  EXPECT_TRUE(StepUntil([&] { return client.pendingCount() == 0; }));
}

TEST(GoogleStreetViewRequestColourTest, OnlyBlackAndTheServiceGreyAreEmpty) {
  struct Case {
    std::uint8_t r, g, b;
    bool empty;
  };
  // The match is exact: 205, 205, 204 differs from the grey by one step in one channel and already
  // counts as picture, which the crop must keep.
  for (const Case& c : {Case{0, 0, 0, true}, Case{205, 205, 205, true}, Case{0, 0, 1, false},
                        Case{205, 205, 204, false}, Case{1, 0, 0, false}, Case{255, 255, 255, false}}) {
    // The casts to int make the failure message print numbers, since a uint8_t is streamed as a
    // character.
    EXPECT_EQ(GoogleStreetViewRequest::IsEmptyColor(c.r, c.g, c.b), c.empty) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

}  // namespace
