// The place next on the walk is decoded ahead as the visitor nears it, so
// arriving there shows it sharp at once, with no wait behind the cover.
#include <gtest/gtest.h>

#include <numbers>

#include "engine/geo/LocationService.h"
#include "engine/geo/Map.h"
#include "engine/geo/ScriptedLocationSource.h"
#include "engine/render/TextureBudget.h"
#include "src/map/MapDistanceNotification.h"
#include "src/map/PanoramaPrefetch.h"
#include "tests/panorama/PanoramaLoadingWorld.h"

namespace promenade {
namespace {

using LoadState = Texture2D::LoadState;
using PanoramaPrefetchTest = testing::PanoramaLoadingWorld;
// The length of one metre in degrees on a sphere of 6,371 km radius, about 0.000008993, so 300 m
// is about 0.0027 degrees. It fits longitude along the equator, which is why the walk below keeps
// latitude 0.
constexpr double kDegreesPerMetre = 180.0 / (std::numbers::pi * 6371000.0);

TEST_F(PanoramaPrefetchTest, ThePlaceNextOnTheWalkIsDecodedAheadAndIsSharpInTheFirstFrameAfterTheFade) {
  auto& mapObject = world.CreateGameObject("Map");
  auto& map = mapObject.AddComponent<engine::geo::Map>();
  auto& location = mapObject.AddComponent<engine::geo::LocationService>();
  location.SetSettings({.source = engine::geo::LocationSettings::Source::Scripted});
  Panorama& here = MakePanorama({FaceSet("here")}, false);
  Panorama& next = MakePanorama({FileFaceSet("next")}, false);
  Panorama& after = MakePanorama({FileFaceSet("after")}, false);
  Content& first = MakePOI("first", &here);
  Content& second = MakePOI("second", &next);
  Content& third = MakePOI("third", &after);
  auto& proximityObject = world.CreateGameObject("Proximity");
  auto& proximity = proximityObject.AddComponent<MapDistanceNotification>();
  proximity.map = &map;
  // Along a street eastwards, 300 m apart.
  const auto east = [](double metres) { return engine::Vector2{static_cast<float>(metres * kDegreesPerMetre), 0}; };
  proximity.notificationSpots = {{east(0), &first}, {east(300), &second}, {east(600), &third}};
  auto& prefetch = proximityObject.AddComponent<PanoramaPrefetch>();
  prefetch._proximity = &proximity;
  prefetch._currentPOIVariable = &currentPOI;
  // The second place lies at 300 m, so a visitor at 150 m is 150 m short of it, beyond this
  // distance, and one at 250 m is 50 m short, within it. The third is then still 350 m away.
  prefetch.prefetchDistance = 100;
  Start();
  // Each report is followed by a step, so the components get a frame to act on the new position.
  // The cast throws std::bad_cast unless the location source is the scripted one asked for in the
  // settings above.
  auto report = [&](double metres) {
    dynamic_cast<engine::geo::ScriptedLocationSource&>(*location.source()).Push({east(metres).x, east(metres).y});
    Step();
  };

  Choose(first);
  StepToTheFirstFrameAfterTheFade();
  report(150);
  EXPECT_TRUE(AllIn(next, {LoadState::NotLoaded})) << "still 150 m away";
  report(250);
  EXPECT_TRUE(engine::TextureBudget::Of(world).IsPrefetched(&next));
  EXPECT_TRUE(AllIn(after, {LoadState::NotLoaded})) << "only the next place";
  // The decoding has to be over before the choice, or the check right after it would depend on the
  // loader's speed.
  loader.WaitIdle();
  Step();

  Choose(second);
  // No frame is stepped between the choice and this check, so the pictures can be ready here
  // because of the prefetch alone.
  EXPECT_TRUE(display->PicturesReady()) << "decoded before the visitor arrived";
  const int frames = StepToTheFirstFrameAfterTheFade();
  EXPECT_TRUE(display->PicturesReady());
  EXPECT_TRUE(AllIn(next, {LoadState::Loaded}));
  EXPECT_LE(frames, FramesOfAnUnheldFade()) << "no hold";
  // Once the second place is chosen the prefetch looks one further along the list.
  EXPECT_EQ(prefetch.NextSpot()->poiContent.get(), &third);
}

}  // namespace
}  // namespace promenade
