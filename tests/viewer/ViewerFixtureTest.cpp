/*
 * Checks panoramas built from tour files through the AssetStore of the test's world. The first
 * test loads the shared fixture, whose pictures are decoded and whose first frame is stepped
 * before any check, and then looks at components, textures and limits together. The second writes
 * a small tour of its own and loads it without stepping, so its checks see the objects just as the
 * scene load left them.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "src/viewer/Limits.h"
#include "src/viewer/MouseControl.h"
#include "tests/viewer/ViewerFixture.h"
#include "tests/viewer/ViewerTest.h"

namespace {

using ViewerFixtureTest = promenade::testing::ViewerTest;

TEST_F(ViewerFixtureTest, TheFixtureSceneBuildsAWorkingPanorama) {
  auto* renderer = promenade::testing::LoadViewerFixture(world, kFrame);
  // The loader has already reported why it returned null; stopping here keeps the lines below from
  // dereferencing it.
  ASSERT_NE(renderer, nullptr);
  engine::GameObject& panorama = renderer->gameObject();
  EXPECT_EQ(panorama.name(), "Panorama");
  ASSERT_EQ(panorama.GetComponents<tavrel::Pano>().size(), 1u);
  auto* mouse = panorama.GetComponent<tavrel::controls::MouseControl>();
  auto* limits = panorama.GetComponent<tavrel::plugins::Limits>();
  ASSERT_NE(mouse, nullptr);
  ASSERT_NE(limits, nullptr);
  EXPECT_EQ(mouse->pano(), renderer->pano());
  EXPECT_EQ(limits->fovLimits(), (tavrel::plugins::FloatRange{20, 75}));

  EXPECT_TRUE(renderer->hasMesh());
  EXPECT_NE(renderer->pano()->activeCamera(), nullptr);
  for (int face = 0; face < 6; ++face) EXPECT_TRUE(renderer->textures()[face]->isLoaded());
  EXPECT_EQ(renderer->textures()[1]->path(), "media/front.png") << "the faces in face order, from the tour";
  // 90 lies above the upper end of the fixture's range of 20 to 75, so the Pano ends at 75.
  renderer->pano()->SetFov(90);
  EXPECT_FLOAT_EQ(renderer->pano()->fov(), 75) << "the fixture's limits hold";
}

TEST_F(ViewerFixtureTest, AScenePanoramaGetsItsPanoAndRefusesASecondOne) {
  promenade::testing::TourFolder tour;
  tour.Write("tour.json", R"({"name": "t", "startScene": "scenes/s.json", "languages": ["FRENCH"]})");
  // Bare lists no Pano and must still end up with one; Twice lists two, of which only the first
  // carries a field of view.
  tour.Write("scenes/s.json", R"({"objects": [
    {"name": "Bare", "components": [{"$class": "CubeFacesPanoRenderer"}]},
    {"name": "Twice", "components": [{"$class": "Pano", "_fov": 50}, {"$class": "Pano"}, {"$class": "CubeFacesPanoRenderer"}]}
  ]})");
  engine::AssetStore& store = engine::AssetStore::Of(world);
  store.SetLogProblems(false);
  ASSERT_TRUE(store.Open(tour.path()));
  store.LoadScene("scenes/s.json");
  EXPECT_EQ(world.Find("Bare")->GetComponents<tavrel::Pano>().size(), 1u);
  engine::GameObject& twice = *world.Find("Twice");
  ASSERT_EQ(twice.GetComponents<tavrel::Pano>().size(), 1u);
  // 50 is the value of the first entry, so the first Pano was kept and the second refused.
  EXPECT_FLOAT_EQ(twice.GetComponent<tavrel::Pano>()->fov(), 50);
  EXPECT_NE(twice.GetComponent<tavrel::renderers::CubeFacesPanoRenderer>(), nullptr);
  ASSERT_EQ(store.problems().size(), 1u);
  EXPECT_NE(store.problems()[0].message.find("already has a Pano"), std::string::npos) << store.problems()[0].message;
}

}  // namespace
