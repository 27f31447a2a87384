/*
 * Checks the order and timing of component hooks as objects are activated, disabled, moved and
 * destroyed, and the searches that find them. Recorder components write each hook call into a list
 * shared by the test, which Take empties, so every comparison sees just the calls since the
 * previous one. The later part compares the world's kept search answers with a fresh walk of the
 * tree after each of a series of changes. The last test checks that app-wide state starts anew
 * with each world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/WorldTest.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;

// Records every lifecycle call as "<object>.<hook>".
struct Recorder : engine::Component {
  // Holds a reference to the test's list, which therefore has to outlive the recorder, OnDestroy
  // included.
  explicit Recorder(std::vector<std::string>& calls) : calls(calls) {}
  std::vector<std::string>& calls;
  void Note(const char* hook) { calls.push_back(gameObject().name() + "." + hook); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public promenade::testing::WorldTest {
 protected:
  // The recorders write into calls up to their OnDestroy, so the scene goes first.
  void TearDown() override {
    while (!world.roots().empty()) world.DestroyImmediate(*world.roots().back());
  }
  // Belongs to the derived fixture, so it is destroyed before the world in the base class; that is
  // why TearDown has to empty the scene first.
  std::vector<std::string> calls;
  // Hands over the calls noted so far and leaves the list empty for the next step.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

TEST_F(LifecycleTest, HierarchyActivationRunsParentsFirstAndStartsBeforeTheFirstUpdate) {
  // Made inactive so that both recorders can be added before any hook runs; activating the root
  // then shows the order for the whole tree at once.
  GameObject& root = world.CreateGameObject("Root", nullptr, false);
  GameObject& child = world.CreateGameObject("Child", &root.transform());
  root.AddComponent<Recorder>(calls);
  child.AddComponent<Recorder>(calls);
  EXPECT_TRUE(calls.empty()) << "nothing runs while the hierarchy is inactive";

  root.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"}));

  Step();
  // Each phase runs through all objects before the next begins: both Starts come before the first
  // Update, and both Updates before the first LateUpdate.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Root.Start", "Child.Start", "Root.Update", "Child.Update",
                                              "Root.LateUpdate", "Child.LateUpdate"}));

  root.SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Root.OnDisable", "Child.OnDisable"}));
  Step();
  EXPECT_TRUE(Take().empty());

  root.SetActive(true);
  // Neither Awake nor Start comes again when the root is reactivated; those belong to the first
  // activation and the first frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Root.OnEnable", "Child.OnEnable"})) << "created and started once only";
}

TEST_F(LifecycleTest, ComponentOfAnInactiveObjectWaitsForItsActivation) {
  GameObject& object = world.CreateGameObject("A", nullptr, false);
  object.AddComponent<Recorder>(calls);
  Step(3);
  EXPECT_TRUE(Take().empty());

  object.SetActive(true);
  Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNeitherEnabledNorUpdated) {
  GameObject& object = world.CreateGameObject("A", nullptr, false);
  auto& recorder = object.AddComponent<Recorder>(calls);
  // Disabled while the object is still inactive, so that activation finds it disabled. Awake
  // depends on the object alone and still runs; OnEnable, Start and the updates wait for the
  // component.
  recorder.SetEnabled(false);
  object.SetActive(true);
  Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Awake"}));
  recorder.SetEnabled(true);
  Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndDestroyImmediateDoesNot) {
  GameObject& later = world.CreateGameObject("Later");
  GameObject& now = world.CreateGameObject("Now");
  later.AddComponent<Recorder>(calls);
  now.AddComponent<Recorder>(calls);
  // These references turn empty when their object is destroyed, which lets the test ask about an
  // object that may be gone; the plain references above could not be used for that.
  Ref<GameObject> laterRef(later), nowRef(now);
  Step();
  // Drops the calls of the first frame, so that what follows shows the destruction alone.
  Take();

  world.Destroy(later);
  EXPECT_TRUE(laterRef) << "still alive until the end of the frame";
  world.DestroyImmediate(now);
  EXPECT_FALSE(nowRef);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Now.OnDisable", "Now.OnDestroy"}));

  Step();
  EXPECT_FALSE(laterRef);
  // An object marked for destruction still gets its updates in that frame, and is disabled and
  // destroyed after them.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Later.Update", "Later.LateUpdate", "Later.OnDisable", "Later.OnDestroy"}));
  EXPECT_EQ(world.Find("Later"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAnObjectTakesItsChildrenAndComponents) {
  GameObject& parent = world.CreateGameObject("Parent");
  GameObject& child = world.CreateGameObject("Child", &parent.transform());
  Ref<engine::Component> component(&child.AddComponent<Recorder>(calls));
  Ref<GameObject> childRef(child);
  world.DestroyImmediate(parent);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(component);
  // Using a reference to a destroyed component throws an error that can be caught, instead of
  // reaching into freed memory.
  EXPECT_THROW(component->gameObject(), engine::NullReferenceError);
}

TEST_F(LifecycleTest, ExceptionInOneUpdateIsReportedAndTheNextComponentStillUpdates) {
  struct Broken : engine::Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  // The broken component is created first, so its Update comes before the recorder's and would cut
  // that one off if the exception got through.
  world.CreateGameObject("First").AddComponent<Broken>();
  world.CreateGameObject("Second").AddComponent<Recorder>(calls);
  Step();
  // The report names the component's type, the hook and the object, followed by the exception's
  // own text.
  EXPECT_EQ(log.Lines(LogLevel::Exception), std::vector<std::string>{"Broken.Update on \"First\": boom"});
  EXPECT_EQ(Take(), (std::vector<std::string>{"Second.Awake", "Second.OnEnable", "Second.Start", "Second.Update",
                                              "Second.LateUpdate"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject& hidden = world.CreateGameObject("Hidden", nullptr, false);
  GameObject& moving = world.CreateGameObject("Moving");
  moving.AddComponent<Recorder>(calls);
  Take();
  // The object's own active flag is untouched; it goes quiet because its new parent is inactive,
  // and moving it back to the root is enough to enable it again.
  moving.transform().SetParent(&hidden.transform());
  EXPECT_EQ(Take(), std::vector<std::string>{"Moving.OnDisable"});
  moving.transform().SetParent(nullptr);
  EXPECT_EQ(Take(), std::vector<std::string>{"Moving.OnEnable"});
}

TEST_F(LifecycleTest, FindsObjectsAndComponents) {
  GameObject& canvas = world.CreateGameObject("Canvas");
  GameObject& panel = world.CreateGameObject("Panel", &canvas.transform());
  GameObject& hidden = world.CreateGameObject("Hidden", &canvas.transform(), false);
  auto& inPanel = panel.AddComponent<Recorder>(calls);
  auto& inHidden = hidden.AddComponent<Recorder>(calls);

  EXPECT_EQ(world.Find("Panel"), &panel);
  EXPECT_EQ(world.Find("Canvas/Panel"), &panel);
  EXPECT_EQ(world.Find("Hidden"), nullptr) << "inactive objects are not found by name";
  // A search from a transform does find an inactive child, unlike the world's search by name just
  // above.
  EXPECT_EQ(canvas.transform().Find("Hidden"), &hidden.transform());
  EXPECT_EQ(canvas.GetComponentInChildren<Recorder>(), &inPanel);
  // The search upwards begins at the object itself, so the panel's own transform is found before
  // the canvas's.
  EXPECT_EQ(panel.GetComponentInParent<engine::Transform>(), &panel.transform());
  EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 1u);
  // Asked to include inactive objects, the search gives both recorders in tree order.
  EXPECT_EQ(world.FindObjectsOfType<Recorder>(true), (std::vector<Recorder*>{&inPanel, &inHidden}));
}

// The answers of FindObjectsOfType and GetComponentsInChildren are kept
// between changes of the tree; a walk of the tree done here is the reference
// they must match after each change.
void WalkForRecorders(const GameObject& object, bool includeInactive, std::vector<Recorder*>& found) {
  // Nothing below an inactive object is active in the hierarchy, so the whole branch can be left
  // out.
  if (!includeInactive && !object.activeInHierarchy()) return;
  for (Recorder* recorder : object.GetComponents<Recorder>()) found.push_back(recorder);
  for (const auto& child : object.children()) WalkForRecorders(*child, includeInactive, found);
}

// Starts from each root in the world's order and gathers everything into one list.
std::vector<Recorder*> WalkForRecorders(const engine::World& world, bool includeInactive) {
  std::vector<Recorder*> found;
  for (const auto& root : world.roots()) WalkForRecorders(*root, includeInactive, found);
  return found;
}

// Asks for the recorders from inside the changes themselves, as a component
// that registers or unregisters in its hooks does: what it is answered then
// must not outlive the change.
struct Asker : engine::Component {
  // Throws the answers away, as asking is enough to make the world and the object keep them. Asked
  // in the middle of a change, they may describe a tree that is only half changed.
  void Ask() {
    for (bool includeInactive : {false, true}) {
      (void)world().FindObjectsOfType<Recorder>(includeInactive);
      (void)gameObject().GetComponentsInChildren<Recorder>(includeInactive);
    }
  }
  void Awake() override { Ask(); }
  void OnEnable() override { Ask(); }
  void OnDisable() override { Ask(); }
  void OnDestroy() override { Ask(); }
};

TEST_F(LifecycleTest, FoundObjectsFollowEveryChangeOfTheTree) {
  GameObject& a = world.CreateGameObject("A");
  GameObject& b = world.CreateGameObject("B", nullptr, false);
  GameObject& a1 = world.CreateGameObject("A1", &a.transform());
  a1.AddComponent<Recorder>(calls);
  // B is inactive, so its Asker first asks when B is activated further down, which is in the
  // middle of that change.
  for (GameObject* object : {&a, &b, &a1}) object->AddComponent<Asker>();
  // Filled in by the change that makes the second child; the changes after it use the pointer, so
  // they cannot run before it.
  GameObject* a2 = nullptr;
  // The changes build on one another and have to run in this order: the reordering, for one, needs
  // the second child, and the recorder destroyed on A is the one the first change added.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"a component added", [&] { a.AddComponent<Recorder>(calls); }},
      {"a child made under an inactive object", [&] { world.CreateGameObject("B1", &b.transform()).AddComponent<Recorder>(calls); }},
      {"the inactive object activated", [&] { b.SetActive(true); }},
      {"a parent deactivated", [&] { a.SetActive(false); }},
      {"it is active again", [&] { a.SetActive(true); }},
      {"a second child made", [&] {
         a2 = &world.CreateGameObject("A2", &a.transform());
         a2->AddComponent<Recorder>(calls);
         a2->AddComponent<Asker>();
       }},
      {"children reordered", [&] { a2->transform().SetSiblingIndex(0); }},
      {"a child moved to another parent", [&] { a1.transform().SetParent(&b.transform()); }},
      {"moved under an inactive parent", [&] { b.SetActive(false); }},
      {"a component destroyed", [&] { world.DestroyImmediate(*a.GetComponent<Recorder>()); }},
      {"an object destroyed at the frame's end", [&] { world.Destroy(*a2); world.Step(0.1f); }},
      {"an active object destroyed at once", [&] {
         GameObject& doomed = world.CreateGameObject("Doomed", &a.transform());
         doomed.AddComponent<Recorder>(calls);
         // Its Asker asks again from OnDisable and OnDestroy, while the object is on its way out,
         // so an answer kept then could still point to the dying recorder.
         doomed.AddComponent<Asker>();
         (void)world.FindObjectsOfType<Recorder>();
         world.DestroyImmediate(doomed);
       }},
      {"a parent destroyed with its children", [&] { world.DestroyImmediate(b); }},
  };
  for (const auto& [change, apply] : changes) {
    for (bool includeInactive : {false, true}) {  // the answers are kept before each change
      (void)world.FindObjectsOfType<Recorder>(includeInactive);
      (void)a.GetComponentsInChildren<Recorder>(includeInactive);
    }
    // The answers kept just above are now out of date if the change affects them; a search that
    // did not notice would return the old list below.
    apply();
    for (bool includeInactive : {false, true}) {
      const std::vector<Recorder*> expected = WalkForRecorders(world, includeInactive);
      EXPECT_EQ(world.FindObjectsOfType<Recorder>(includeInactive), expected) << change << ", inactive too: " << includeInactive;
      // The search for a single object must give the first of the full list, or null when there is
      // none.
      EXPECT_EQ(world.FindObjectOfType<Recorder>(includeInactive), expected.empty() ? nullptr : expected.front()) << change;
      std::vector<Recorder*> underA;
      // The same walk, begun at A, is the reference for the search below one object. If A is
      // inactive and inactive objects are left out, it finds nothing.
      WalkForRecorders(a, includeInactive, underA);
      EXPECT_EQ(a.GetComponentsInChildren<Recorder>(includeInactive), underA) << change << ", inactive too: " << includeInactive;
    }
  }
}

TEST(WorldState, EachWorldStartsItsAppWideStateAfresh) {
  struct Counter {
    int value = 0;
  };
  {
    engine::World first;
    // State is created on first use, one value for each type and world, and a type local to the
    // test will do.
    first.State<Counter>().value = 5;
    EXPECT_EQ(&engine::World::Current(), &first);
  }
  engine::World second;
  // The first world has ended with its block, and the 5 stored in it must not show up here.
  EXPECT_EQ(second.State<Counter>().value, 0);
}

}  // namespace
