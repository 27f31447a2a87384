// Loading a tour: data assets referencing each other, a scene with nested
// objects and cross-object component references, live and running the
// lifecycle once complete; media handles; stored and run-time assets.
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/scene/World.h"
#include "tests/support/TourClasses.h"
#include "tests/support/TourFolder.h"
#include "tests/support/WorldTest.h"

namespace {

using promenade::testing::Journal;
using promenade::testing::TestGuide;
using promenade::testing::TestNote;
using promenade::testing::TestPicture;
using promenade::testing::TourFolder;

// The base class is constructed first, so the two members below can bind to its world while they
// are being initialized.
class TourLoadTest : public promenade::testing::WorldTest {
 protected:
  engine::AssetStore& store = engine::AssetStore::Of(world);
  // Refers to the list held in the world's state, so a line added by a lifecycle or event callback
  // shows here without fetching it again. Tests clear it to look at one phase alone.
  std::vector<std::string>& journal = world.State<Journal>().lines;
};

// Opens the tour without loading a scene: the notes, their media handles and their templates must
// all be usable from Open alone. The two notes point at each other, so neither file could be
// finished before the other was known.
TEST_F(TourLoadTest, AssetsReferencingEachOtherLoadWithTheTour) {
  ASSERT_TRUE(store.Open(TourFolder::Fixture("small")));
  EXPECT_EQ(store.problems(), engine::Problems{});
  EXPECT_EQ(store.tour().name, "Small tour");
  EXPECT_EQ(store.tour().scenes, std::vector<std::string>{"scenes/main.json"});
  EXPECT_EQ(store.tour().languages, (std::vector<std::string>{"FRENCH", "ENGLISH"}));

  auto* church = store.Find<TestNote>("church");
  auto* bridge = store.Find<TestNote>("bridge");
  ASSERT_TRUE(church && bridge);
  EXPECT_EQ(church->name(), "church");
  EXPECT_EQ(church->next.get(), bridge);
  EXPECT_EQ(bridge->next.get(), church);
  EXPECT_EQ(store.FindFirst<TestNote>(), church);
  // Counts the two notes only; the medium and the template they refer to are not data assets.
  EXPECT_EQ(store.dataAssetCount(), 2u);
  EXPECT_TRUE(store.IsStored(*church));

  // Media are handles until first needed.
  ASSERT_TRUE(church->body);
  // The order of these checks matters: path() leaves the file unread, while text() loads it, so
  // isLoaded() has to be asked in between.
  EXPECT_EQ(church->body->path(), "media/church.txt");
  EXPECT_FALSE(church->body->isLoaded());
  EXPECT_EQ(church->body->text(), "Built in 1120, rebuilt after the fire of 1544.\n");
  EXPECT_TRUE(store.IsStored(*church->body));

  // A template is built once, outside the scene, and never started.
  ASSERT_TRUE(bridge->marker);
  EXPECT_EQ(bridge->marker->name(), "Marker");
  EXPECT_EQ(world.Find("Marker"), nullptr);
  EXPECT_TRUE(journal.empty());
}

// Follows one scene from the counts returned by the load, through its references and transforms,
// to the callbacks it has run.
TEST_F(TourLoadTest, ASceneIsBuiltCompleteThenActivated) {
  ASSERT_TRUE(store.Open(TourFolder::Fixture("small")));
  engine::SceneLoad scene = store.LoadScene("scenes/main.json");
  EXPECT_EQ(store.problems(), engine::Problems{});
  EXPECT_EQ(scene.roots.size(), 2u);
  // Square, Fountain, Statue and the inactive second root make 4 objects. The 3 components are the
  // guides on Square, Statue and that root, so transforms are not counted.
  EXPECT_EQ(scene.objectCount, 4u);
  EXPECT_EQ(scene.componentCount, 3u);

  engine::GameObject* square = world.Find("Square");
  engine::GameObject* statue = world.Find("Square/Fountain/Statue");
  ASSERT_TRUE(square && statue);
  auto* guide = square->GetComponent<TestGuide>();
  auto* statueGuide = statue->GetComponent<TestGuide>();
  // Square is written before the Statue nested in it, so this link can only be filled in once the
  // whole scene has been built.
  EXPECT_EQ(guide->partner.get(), statueGuide);  // a forward reference
  EXPECT_EQ(statueGuide->partner.get(), guide);
  EXPECT_EQ(guide->note.get(), store.Find("church"));
  EXPECT_EQ(guide->greeting, "Welcome");

  engine::Transform& fountain = world.Find("Square/Fountain")->transform();
  // Position and scale must come through exactly; only the angle is given a tolerance.
  EXPECT_EQ(fountain.localPosition(), engine::Vector3(1, 0, 2));
  EXPECT_NEAR(fountain.localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(fountain.localScale(), engine::Vector3(2, 2, 2));
  EXPECT_EQ(fountain.gameObject().layer(), 3);

  // Every reference was set before the first Awake; the inactive root waits.
  EXPECT_EQ(journal, (std::vector<std::string>{"Square.Awake partner=Statue", "Square.OnEnable",
                                               "Statue.Awake partner=Square", "Statue.OnEnable"}));
  auto* hidden = scene.roots[1];
  EXPECT_FALSE(hidden->activeSelf());
  // Inactivity delays callbacks, not linking: this guide's target is already set although it has
  // logged nothing.
  EXPECT_EQ(hidden->GetComponent<TestGuide>()->target.get(), &fountain.gameObject());
  // Loading ran Awake and OnEnable, but Start waits for the first step.
  Step();
  EXPECT_EQ(journal.back(), "Statue.Start");

  // Dropping the lifecycle lines leaves just what the event does: two calls on the statue's guide,
  // the second with its argument, both connected by the scene data.
  journal.clear();
  guide->onArrive.Invoke();
  EXPECT_EQ(journal, (std::vector<std::string>{"Statue.Arrive", "Statue.Greet visitors"}));
}

TEST_F(TourLoadTest, MediaLoadLazilyAndReloadAfterRelease) {
  ASSERT_TRUE(store.Open(TourFolder::Fixture("small")));
  store.LoadScene("scenes/main.json");
  TestPicture& picture = *world.Find("Square")->GetComponent<TestGuide>()->picture;
  // Loading the scene created the handle but read nothing. The second Load() below finds the bytes
  // present and does no work; the one after Release() reads again, hence 2 loads for three calls.
  EXPECT_EQ(picture.loads, 0);
  EXPECT_TRUE(picture.Load());
  EXPECT_TRUE(picture.Load());
  EXPECT_EQ(picture.bytes(), "PIC front\n");
  picture.Release();
  EXPECT_FALSE(picture.isLoaded());
  EXPECT_EQ(picture.bytes(), "");
  EXPECT_TRUE(picture.Load());
  EXPECT_EQ(picture.loads, 2);
  EXPECT_EQ(picture.releases, 1);

  // The same file asked for again is the same medium.
  EXPECT_EQ(store.LoadMedia<TestPicture>("media/./front.pic"), &picture);
  // Asking through the base class must find the existing TestPicture too, not create a second
  // handle for the file.
  EXPECT_EQ(store.LoadMedia<engine::Media>("media/front.pic"), &picture);
}

TEST_F(TourLoadTest, MediaThatCannotBeDecodedReportTheirFile) {
  TourFolder tour;
  tour.Write("tour.json", "{}");
  tour.Write("broken.pic", "JPEG?");
  ASSERT_TRUE(store.Open(tour.path()));
  // A handle is given out although the content is bad, since nothing is decoded yet. The failure
  // appears at Load(), both on the medium and in the log.
  TestPicture* picture = store.LoadMedia<TestPicture>("broken.pic");
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->Load());
  EXPECT_EQ(picture->loadError(), "not a picture");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TestPicture : could not load \"broken.pic\": not a picture"));
}

TEST_F(TourLoadTest, RunTimeAssetsAreKnownButNotStored) {
  ASSERT_TRUE(store.Open(TourFolder::Fixture("small")));
  // The world owns the note; the store is merely told about it.
  auto& made = world.Own(std::make_unique<TestNote>());
  store.AddRunTime(made);
  EXPECT_FALSE(store.IsStored(made));
  // The notes church and bridge plus this one make 3. Destroying it through the world must also
  // take it out of the store, with no separate call, which brings the count back to 2.
  EXPECT_EQ(store.FindAll<TestNote>().size(), 3u);
  world.DestroyImmediate(made);
  EXPECT_EQ(store.FindAll<TestNote>().size(), 2u);
}

}  // namespace
