/*
 * Loads street panoramas from a fake server through the plug-in and checks the picture, the north
 * pan, the arrows and the warnings that result. MakeStreetView prepares a spherical panorama, the
 * first step starts the plug-in, and StepUntil runs frames until the answers have arrived. A
 * successful load changes picture, north and panorama id together, while a failed one must leave
 * them as they were. Later loads come from clicking an arrow or calling Load.
 */
#include "src/interactive/GoogleStreetView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/reflect/Reflect.h"
#include "src/interactive/DirectionManager.h"
#include "src/viewer/CubeFacesPanoRenderer.h"
#include "src/viewer/Pano.h"
#include "src/viewer/SphericalPanoRenderer.h"
#include "tests/viewer/StreetViewTest.h"

namespace {

using Fault = promenade::testing::StreetViewFake::Fault;
using Target = promenade::testing::StreetViewFake::Target;
using tavrel::Pano;
using tavrel::directions::DirectionManager;
using tavrel::plugins::GoogleStreetView;
using tavrel::renderers::SphericalPanoRenderer;

class GoogleStreetViewTest : public promenade::testing::StreetViewTest {
 protected:
  // A spherical panorama looking at compass pan 30 with the plug-in, not
  // started yet.
  GoogleStreetView& MakeStreetView(const std::string& id, int zoom, bool progressive) {
    // The null argument leaves the renderer without a picture, so a texture seen later comes from
    // the plug-in. The plug-in goes on the renderer's own game object, where the Pano is as well.
    renderer = &SphericalPanoRenderer::CreateSphere(nullptr, 10, 16, world);
    pano = renderer->gameObject().GetComponent<Pano>();
    pano->SetPan(30);
    auto& plugin = renderer->gameObject().AddComponent<GoogleStreetView>();
    plugin.apiKey = kKey;
    plugin.panoID = id;
    plugin.zoom = zoom;
    plugin.progressive = progressive;
    return plugin;
  }

  // Steps until the renderer shows a picture of the given width, recording
  // every picture it is given on the way.
  bool StepUntilWidth(int width) {
    return StepUntil([&] {
      auto* texture = dynamic_cast<engine::Texture2D*>(renderer->texture());
      // A picture stays up for several steps, so it is recorded just when it differs from the last
      // one. The cast gives null while there is no picture or it is not a Texture2D.
      if (texture && (shown.empty() || shown.back().get() != texture)) shown.emplace_back(texture);
      return texture && texture->width() == width;
    });
  }

  // Null until a load has added the arrow list, so it is looked up anew at each use.
  DirectionManager* Arrows() const { return renderer->gameObject().GetComponent<DirectionManager>(); }

  // These two point to the panorama made last; another MakeStreetView call in the same test
  // redirects them.
  SphericalPanoRenderer* renderer = nullptr;
  Pano* pano = nullptr;
  // A Ref does not keep its texture alive: it turns false once the texture is freed, which is how
  // the tests see that replaced pictures are gone.
  std::vector<engine::Ref<engine::Texture2D>> shown;
};

TEST_F(GoogleStreetViewTest, AProgressiveLoadSharpensZoomByZoomAndSetsNorthAndArrowsOnce) {
  auto& plugin = MakeStreetView("pano-a", 3, true);
  Step();
  ASSERT_TRUE(StepUntilWidth(3328));
  // The full width can be reached while requests are still open, so the counts are taken after the
  // last one has ended.
  EXPECT_TRUE(StepUntil([&] { return client.pendingCount() == 0; }));
  EXPECT_EQ(plugin.currentZoom, 3);
  EXPECT_EQ(fake.server.RequestCount("/maps/api/js/GeoPhotoService.GetMetadata"), 1);
  // The terms are the tiles of zoom 0, 1, 2 and 3, 43 in all, while the metadata is fetched once.
  // The width doubles with the zoom: 416, 832, 1664, 3328.
  EXPECT_EQ(fake.server.RequestCount("/cbk"), 1 + 2 + 8 + 32);
  // Zoom 0 ... 3 each replace the picture; the replaced ones are freed.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_FALSE(shown[0]);
  EXPECT_FALSE(shown[2]);
  EXPECT_TRUE(shown[3]);
  // The metadata's north pan is 100: the view keeps its compass direction.
  EXPECT_FLOAT_EQ(pano->northPan(), 100);
  EXPECT_FLOAT_EQ(pano->pan(), 30);
  // The local pan is the compass pan plus the north pan, 30 + 100. The view has to be turned when
  // north changes, or it would face another compass direction.
  EXPECT_FLOAT_EQ(pano->localPan(), 130);
  ASSERT_TRUE(Arrows());
  ASSERT_EQ(Arrows()->Count(), 1);
  EXPECT_EQ((*Arrows())[0]->title(), "Place du Marché");
  EXPECT_EQ((*Arrows())[0]->GetRuntimeField<std::string>("id"), "pano-b");
  EXPECT_NEAR((*Arrows())[0]->pan(), 43, 2) << "pano-b lies north-east";
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(GoogleStreetViewTest, ClickingAnArrowLoadsTheNeighbourAndItsOwnArrows) {
  auto& plugin = MakeStreetView("pano-a", 0, false);
  Step();
  // Waits for the arrow and not just for the picture, because the next step is to click it.
  ASSERT_TRUE(StepUntil([&] { return Arrows() && Arrows()->Count() == 1; }));
  engine::Texture* first = renderer->texture();
  auto* arrow = (*Arrows())[0];
  // Raises the click event directly, so the test needs no pointer and no camera ray.
  arrow->OnClick.Invoke(arrow);
  // The id changes when the neighbour has loaded, so it marks the end of the load and the checks
  // can follow without more steps.
  ASSERT_TRUE(StepUntil([&] { return plugin.panoID == "pano-b"; }));
  EXPECT_NE(renderer->texture(), first);
  EXPECT_EQ(renderer->texture()->width(), 416);
  EXPECT_FLOAT_EQ(pano->northPan(), 260);
  EXPECT_FLOAT_EQ(pano->pan(), 30);
  ASSERT_EQ(Arrows()->Count(), 1);
  EXPECT_EQ((*Arrows())[0]->GetRuntimeField<std::string>("id"), "pano-a");
  // The way back is the opposite bearing, 43 + 180 = 223, so this arrow belongs to pano-b's own
  // metadata.
  EXPECT_NEAR((*Arrows())[0]->pan(), 43 + 180, 2) << "pano-a lies back south-west";
  EXPECT_THAT(fake.server.targets(),
              ::testing::Contains("/maps/api/js/GeoPhotoService.GetMetadata?pb=pano-b!en&callback=_fakeCallback"));
}

TEST_F(GoogleStreetViewTest, ALoadByPositionAsATourSetsItShowsTheNearestPanorama) {
  auto& plugin = MakeStreetView("", 3, true);
  engine::Problems problems;
  engine::reflect::ReadContext context(problems);
  // The fields are read before the first step, so the plug-in starts with them. They replace the
  // zoom 3 and the progressive loading passed to MakeStreetView.
  engine::reflect::Registry::Instance().ClassOf(plugin)->ReadFields(
      plugin,
      engine::Json::parse(R"({"loadType": "location", "locationLng": 2.35001, "locationLat": 48.85001,
                              "zoom": 1, "progressive": false, "directions": false})"),
      context);
  context.Finish();
  EXPECT_EQ(problems, engine::Problems{});
  Step();
  ASSERT_TRUE(StepUntilWidth(832));
  // The id was empty; the search by position fills it in.
  EXPECT_EQ(plugin.panoID, "pano-a");
  EXPECT_FLOAT_EQ(pano->northPan(), 100);
  EXPECT_EQ(Arrows(), nullptr) << "no arrows asked for";
  // A progressive load would have made 1 + 2 = 3 requests, for zoom 0 and then zoom 1.
  EXPECT_EQ(fake.server.RequestCount("/cbk"), 2) << "zoom 1 at once";
}

TEST_F(GoogleStreetViewTest, FailuresAreWarningsAndThePictureShownStays) {
  auto& plugin = MakeStreetView("pano-a", 0, false);
  Step();
  ASSERT_TRUE(StepUntil([&] { return Arrows() && Arrows()->Count() == 1; }));
  engine::Texture* first = renderer->texture();

  const std::string meta = Host("/maps/api/js/GeoPhotoService.GetMetadata") + ": ";
  struct Case {
    Fault fault;
    Target target;
    std::string warning;
  };
  // The cases break the load at different stages: the metadata request, the reading of its answer,
  // and the tiles.
  const Case cases[] = {
      {Fault::serverError, Target::metadata, meta + "HTTP status 500"},
      {Fault::garbage, Target::metadata, "The panorama metadata is not a JSON array"},
      {Fault::notFound, Target::tiles, "Can not download any part of the texture."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    // A fault stays set until it is replaced, so both are cleared first. A metadata fault left
    // over would stop the load before the tile case reached its tiles.
    fake.SetFault(Target::metadata, Fault::none);
    fake.SetFault(Target::tiles, Fault::none);
    fake.SetFault(c.target, c.fault);
    // Without this, a warning from an earlier case could end the wait below too early.
    log.Clear();
    // The neighbour's load fails: the Part only reacts to its success, we also say so.
    auto* arrow = (*Arrows())[0];
    arrow->OnClick.Invoke(arrow);
    ASSERT_TRUE(StepUntil([&] { return log.Contains(engine::LogLevel::Warning, c.warning); }))
        << ::testing::PrintToString(log.Lines(engine::LogLevel::Warning));
    // An answer still on its way could change the picture later, so the state is compared after
    // the last request has ended.
    EXPECT_TRUE(StepUntil([&] { return client.pendingCount() == 0; }));
    EXPECT_EQ(renderer->texture(), first);
    EXPECT_EQ(plugin.panoID, "pano-a");
    EXPECT_FLOAT_EQ(pano->northPan(), 100);
  }

  // The first load's failure is the Part's own warning.
  fake.SetFault(Target::metadata, Fault::notFound);
  log.Clear();
  // The renderer member now means this second panorama, which has had no picture yet; that is why
  // its texture is expected to be null.
  auto& second = MakeStreetView("pano-a", 0, false);
  Step();
  ASSERT_TRUE(StepUntil([&] { return log.Contains(engine::LogLevel::Warning, meta + "HTTP status 404"); }));
  EXPECT_EQ(renderer->texture(), nullptr);
  EXPECT_EQ(second.panoID, "pano-a");
  ExpectKeyNowhere();
}

// A scene keeps the plug-in ready for the panoramas it is given: naming
// none, it asks nothing when it starts; each load then says whether it
// changed the picture or failed, and a failed one leaves the picture shown.
TEST_F(GoogleStreetViewTest, APlugInGivenItsPanoramaLaterLoadsWhenAskedAndSaysHowEachLoadEnded) {
  auto& plugin = MakeStreetView("", 0, false);
  int loaded = 0;
  std::vector<std::string> failures;
  plugin.OnLoaded.Add([&] { ++loaded; });
  plugin.OnLoadFailed.Add([&](const std::string& error) { failures.push_back(error); });
  // With an empty id the start makes no request; the second step would reveal one that was merely
  // late.
  Step();
  Step();
  EXPECT_EQ(fake.server.RequestCount("/maps/api/js/GeoPhotoService.GetMetadata"), 0);

  // The id has to be set before Load, which requests the panorama named at that moment.
  plugin.panoID = "pano-a";
  plugin.Load();
  ASSERT_TRUE(StepUntil([&] { return loaded == 1; }));
  engine::Texture* first = renderer->texture();
  ASSERT_NE(first, nullptr);

  fake.SetFault(Target::metadata, Fault::serverError);
  // Taken as soon as the load has been reported, so the arrows must be in place by then.
  auto* arrow = (*Arrows())[0];
  arrow->OnClick.Invoke(arrow);
  ASSERT_TRUE(StepUntil([&] { return failures.size() == 1; }));
  // The first failure came from a click and this one from a direct call; both have to reach
  // OnLoadFailed. The failed click left the id at pano-a, so that is what is loaded again.
  plugin.Load();
  ASSERT_TRUE(StepUntil([&] { return failures.size() == 2; }));
  EXPECT_EQ(failures[1], Host("/maps/api/js/GeoPhotoService.GetMetadata") + ": HTTP status 500");
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(renderer->texture(), first);
}

TEST_F(GoogleStreetViewTest, WithoutASphericalRendererOrOnceDestroyedNothingIsShownNorKept) {
  auto& cube = tavrel::renderers::CubeFacesPanoRenderer::Create(tavrel::renderers::CubeFacesPanoRenderer::TextureArray(6), {10, 10, 10}, world);
  auto& onCube = cube.gameObject().AddComponent<GoogleStreetView>();
  onCube.panoID = "pano-a";
  onCube.zoom = 0;
  onCube.progressive = false;
  Step();
  ASSERT_TRUE(StepUntil([&] { return onCube.panoID == "pano-a" && fake.server.RequestCount("/cbk") == 1 &&
                                     client.pendingCount() == 0; }));
  // Gives the plug-in frames to act on the finished download. On a cube it has no sphere to show
  // the picture on and must not add arrows either.
  Step(2);
  EXPECT_EQ(cube.gameObject().GetComponent<DirectionManager>(), nullptr);

  auto& plugin = MakeStreetView("pano-a", 2, false);
  Step();
  // The cube's load left the count at 1, so a higher one means this plug-in has begun its eight
  // tiles of zoom 2.
  ASSERT_TRUE(StepUntil([&] { return fake.server.RequestCount("/cbk") > 1; }));
  world.DestroyImmediate(plugin.gameObject());
  // The requests have to end although their plug-in is gone, and the steps after them let late
  // callbacks run. The plugin reference and the renderer member are dangling from here on.
  EXPECT_TRUE(StepUntil([&] { return client.pendingCount() == 0; }));
  Step(3);
}

}  // namespace
