// Instantiate: copies of templates and scene objects are independent trees
// whose internal references point into their own copy.
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Instantiate.h"
#include "engine/scene/World.h"
#include "tests/support/TourClasses.h"
#include "tests/support/TourFolder.h"
#include "tests/support/WorldTest.h"

namespace {

using promenade::testing::Journal;
using promenade::testing::TestGuide;
using promenade::testing::TestNote;
using promenade::testing::TourFolder;

// Copies a template twice and a hidden scene object once with Instantiate, then checks where the
// copies' references lead and which lines the journal gained. Both tests start from SetUp, which
// opens the small tour and loads its main scene into the world. The store and the journal are
// references to state that belongs to that world, so the tests read the results straight from
// them.
class InstantiateTest : public promenade::testing::WorldTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store.Open(TourFolder::Fixture("small")));
    store.LoadScene("scenes/main.json");
    // Drops whatever was written while the scene loaded, so the journal checks below concern the
    // copies alone.
    journal.clear();
  }

  engine::AssetStore& store = engine::AssetStore::Of(world);
  std::vector<std::string>& journal = world.State<Journal>().lines;
};

TEST_F(InstantiateTest, TwoCopiesOfATemplateAreIndependentTreesReferencingThemselves) {
  engine::GameObject* marker = store.Prefab("prefabs/marker.json");
  ASSERT_NE(marker, nullptr);
  engine::Transform& parent = world.Find("Square")->transform();
  engine::GameObject& first = engine::Instantiate(*marker, &parent);
  engine::GameObject& second = engine::Instantiate(*marker, &parent);
  EXPECT_EQ(store.problems(), engine::Problems{});

  for (engine::GameObject* copy : {&first, &second}) {
    SCOPED_TRACE(copy == &first ? "first copy" : "second copy");
    EXPECT_EQ(copy->transform().parent(), &parent);
    auto* root = copy->GetComponent<TestGuide>();
    // Stays null when the copy has no Label, so that the ASSERT below ends the test before a null
    // is followed.
    engine::GameObject* label = copy->transform().Find("Label") ? &copy->transform().Find("Label")->gameObject() : nullptr;
    ASSERT_TRUE(root && label);
    EXPECT_EQ(root->partner.get(), label->GetComponent<TestGuide>());
    EXPECT_EQ(label->GetComponent<TestGuide>()->target.get(), copy);
    EXPECT_EQ(root->note.get(), store.Find("bridge"));  // outside the template: the same asset
    EXPECT_EQ(label->transform().localPosition(), engine::Vector3(0, 1, 0));
    ASSERT_EQ(root->onArrive.persistentCallCount(), 1u);
    EXPECT_EQ(root->onArrive.persistentCalls().calls()[0].target.get(), label->GetComponent<TestGuide>());
  }
  EXPECT_NE(first.GetComponent<TestGuide>(), second.GetComponent<TestGuide>());
  // The copies run; the template never does.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Marker.Awake partner=Label"), 2);
  // Copying must not redirect the template's own references: its partner still sits on a child of
  // the template.
  EXPECT_EQ(marker->GetComponent<TestGuide>()->partner->gameObject().transform().parent(), &marker->transform());

  first.GetComponent<TestGuide>()->greeting = "changed";
  // With one copy changed and then destroyed, the other copy and the template must still have
  // their greeting.
  world.DestroyImmediate(first);
  EXPECT_EQ(second.GetComponent<TestGuide>()->greeting, "Marker");
  EXPECT_EQ(marker->GetComponent<TestGuide>()->greeting, "Marker");
}

TEST_F(InstantiateTest, ACopyOfASceneObjectKeepsItsOutsideReferencesAndActiveFlag) {
  engine::GameObject* hidden = nullptr;
  for (const auto& root : world.roots())
    if (root->name() == "Hidden") hidden = root.get();
  ASSERT_NE(hidden, nullptr);
  // Given a component, Instantiate copies the object it sits on and returns the copy's component.
  TestGuide& copy = engine::Instantiate(*hidden->GetComponent<TestGuide>());
  EXPECT_NE(&copy, hidden->GetComponent<TestGuide>());
  EXPECT_FALSE(copy.gameObject().activeSelf());
  EXPECT_EQ(copy.target.get(), world.Find("Square/Fountain"));
  EXPECT_TRUE(journal.empty());  // inactive, like its original
  // Awake was held back until this first activation, and comes before OnEnable.
  copy.gameObject().SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"Hidden.Awake partner=none", "Hidden.OnEnable"}));
}

}  // namespace
