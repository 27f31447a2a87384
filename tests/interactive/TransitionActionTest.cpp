/*
 * Checks actions that can wrap their work in transitions: Invoke may run a before transition with
 * the view locked, then do the work, unlock, and run an after transition. The fixture offers a
 * recording action, half-second pause templates, and a count of the template copies alive in the
 * scene, so a test can tell which phase an action is in. Most tests invoke, step a number of
 * frames around the 30 a pause lasts, and check journal, lock and copies. Later ones cover the
 * actions that load, destroy or switch panoramas, and the wiring a hotspot gets from its own
 * fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerEventData.h"
#include "src/interactive/CopyPanTilt.h"
#include "src/interactive/DestroyCurrentPanorama.h"
#include "src/interactive/GlobalSettings.h"
#include "src/interactive/HotSpotInstance.h"
#include "src/interactive/LoadAnotherPanorama.h"
#include "src/interactive/SetGameObjectActive.h"
#include "src/interactive/transitions/DelayTransition.h"
#include "tests/interactive/InteractiveTest.h"

namespace promenade::testing {
// A transition that cannot be prepared.
class BrokenTransition : public tavrel::transitions::Transition {
 public:
  // Throws while being prepared, so a test can check what an action undoes when its before
  // transition fails at that point.
  void Init() override { throw std::runtime_error("cannot start"); }
};
}  // namespace promenade::testing
REFLECT_CLASS(promenade::testing::BrokenTransition, tavrel::transitions::Transition);

namespace {

using tavrel::actions::TransitionAction;
using tavrel::hotspots::HotSpot;
using tavrel::plugins::GlobalSettings;
using Lines = std::vector<std::string>;

// Notes "work:<element title>" when its work runs.
class RecordingAction : public TransitionAction {
 public:
  // The journal must be set before the action is invoked, as Action() does; it is used without a
  // check. A null element is noted as "work:none".
  void InvokeAction(tavrel::elements::InteractiveElement* element) override {
    journal->push_back("work:" + (element ? element->title() : std::string("none")));
  }
  Lines* journal = nullptr;
};

class TransitionActionTest : public promenade::testing::InteractiveTest {
 protected:
  // A template holding a half-second pause.
  engine::GameObject& Pause(const std::string& name) {
    engine::GameObject& made = Template(name);
    // Half a second is 30 default steps. The tests look after 29, when the pause must still run,
    // and after 31, when it must be over.
    made.AddComponent<tavrel::transitions::DelayTransition>()._duration = 0.5f;
    return made;
  }
  RecordingAction& Action() {
    auto& action = hotspot.instance()->gameObject().AddComponent<RecordingAction>();
    action.journal = &journal;
    return action;
  }
  GlobalSettings& Settings() { return world.CreateGameObject("Settings").AddComponent<GlobalSettings>(); }
  // Copies of templates live as scene roots under their template's name.
  int Copies(const std::string& name) const {
    int count = 0;
    // An object already destroyed but still listed among the roots is not counted. The templates
    // are not counted either: a test expects 0 while its "After" template exists.
    for (const auto& root : world.roots())
      if (root->name() == name && !root->destroyed()) ++count;
    return count;
  }
  void Click() { hotspot.instance()->OnPointerClick(data); }

  tavrel::hotspots::HotSpotManager& manager = MakeHotSpots(&Template("Marker"));
  // The initialisers build on one another, so manager has to stay above hotspot and pano.
  HotSpot& hotspot = manager.Create(0, 0);
  tavrel::Pano& pano = *manager.pano();
  Lines journal;
  engine::ui::PointerEventData data;
};

TEST_F(TransitionActionTest, WithoutABeforeTransitionTheWorkRunsAtOnceAndNoAfterTransitionRuns) {
  RecordingAction& action = Action();
  // An after transition is set on purpose: with no before transition it is skipped, so no copy of
  // it appears.
  action.afterTransitionPrefab = &Pause("After");
  action.Invoke(&hotspot);
  EXPECT_EQ(journal, Lines{"work:HotSpot 1"});
  EXPECT_FALSE(pano.locked);
  EXPECT_EQ(Copies("After"), 0);
}

TEST_F(TransitionActionTest, TheBeforeTransitionLocksTheViewUntilTheWorkThenTheAfterTransitionRunsUnlocked) {
  const struct {
    const char* name;
    bool own;
  } cases[] = {{"own templates", true}, {"GlobalSettings' defaults", false}};
  for (const auto& c : cases) {
    journal.clear();
    // A fresh action for each round. Those from earlier rounds stay on the instance but are not
    // invoked again, so they add nothing to the journal.
    RecordingAction& action = Action();
    engine::GameObject& before = Pause("Before");
    engine::GameObject& after = Pause("After");
    GlobalSettings* settings = c.own ? nullptr : &Settings();
    if (settings) {
      // The action's own two fields stay empty in this case, so the templates can come from the
      // settings alone.
      settings->beforeTransitionPrefab = &before;
      settings->afterTransitionPrefab = &after;
    } else {
      action.beforeTransitionPrefab = &before;
      action.afterTransitionPrefab = &after;
    }
    action.Invoke(&hotspot);
    EXPECT_TRUE(pano.locked) << c.name;
    EXPECT_TRUE(action.isWaiting()) << c.name;
    EXPECT_EQ(Copies("Before"), 1) << c.name;
    // After 29 steps the pause is still running, and two more take it past its end at 30. By then
    // the work is done, the view is unlocked, the before copy is gone and the after copy is
    // running, which the 31 steps further on see finished.
    Step(29);
    EXPECT_EQ(journal, Lines{}) << c.name;
    Step(2);
    EXPECT_EQ(journal, Lines{"work:HotSpot 1"}) << c.name;
    EXPECT_FALSE(pano.locked) << c.name;
    EXPECT_EQ(Copies("Before"), 0) << c.name;
    EXPECT_EQ(Copies("After"), 1) << c.name;
    Step(31);
    EXPECT_EQ(Copies("After"), 0) << c.name;
    if (settings) world.DestroyImmediate(settings->gameObject());
  }
}

TEST_F(TransitionActionTest, ClicksOnTheLockedViewAreDroppedUntilTheBeforeTransitionEnds) {
  RecordingAction& action = Action();
  action.beforeTransitionPrefab = &Pause("Before");
  hotspot.OnClick.AddListener([&](tavrel::elements::InteractiveElement* clicked) { action.Invoke(clicked); });
  Click();
  Step(10);
  // Ten steps in, the view is locked and this click is lost. Had it restarted the pause, the work
  // would come after about 40 steps and the journal would still be empty at the check after 35.
  Click();
  Step(25);
  EXPECT_EQ(journal, Lines{"work:HotSpot 1"});
  Click();
  Step(35);
  EXPECT_EQ(journal, (Lines{"work:HotSpot 1", "work:HotSpot 1"}));
}

TEST_F(TransitionActionTest, ASecondInvokeWhileTheBeforeTransitionRunsIsIgnored) {
  RecordingAction& action = Action();
  action.beforeTransitionPrefab = &Pause("Before");
  action.Invoke(&hotspot);
  Step(10);
  // Invoked directly, past the lock that drops pointer events, so the action itself has to ignore
  // the second call. One copy and one line of work show that it neither started again nor queued
  // the call.
  action.Invoke(&hotspot);
  EXPECT_EQ(Copies("Before"), 1);
  Step(25);
  EXPECT_EQ(journal, Lines{"work:HotSpot 1"});
  EXPECT_FALSE(pano.locked);
}

TEST_F(TransitionActionTest, ATemplateWithoutATransitionIsLeftOutWithAWarning) {
  RecordingAction& action = Action();
  // With no transition on the template there is nothing to wait for, so the work runs within
  // Invoke and the click is not lost.
  action.beforeTransitionPrefab = &Template("Plain");
  action.Invoke(&hotspot);
  EXPECT_EQ(journal, Lines{"work:HotSpot 1"});
  EXPECT_EQ(Copies("Plain"), 0);
  EXPECT_EQ(log.Lines(engine::LogLevel::Warning), Lines{"Transition : \"Plain\" has no Transition component"});
}

TEST_F(TransitionActionTest, ATemplateThatIsGoneCountsAsNone) {
  RecordingAction& action = Action();
  engine::GameObject& before = Pause("Before");
  action.beforeTransitionPrefab = &before;
  // The action holds a handle that notices the destruction, so the field counts as empty. The
  // local reference is not to be used after this line.
  world.DestroyImmediate(before);
  action.Invoke(&hotspot);
  EXPECT_EQ(journal, Lines{"work:HotSpot 1"});
  EXPECT_FALSE(pano.locked);
}

TEST_F(TransitionActionTest, ABeforeTransitionThatCannotStartCancelsTheClickAndLeavesNoLock) {
  RecordingAction& action = Action();
  action.beforeTransitionPrefab = &Template("Broken");
  action.beforeTransitionPrefab->AddComponent<promenade::testing::BrokenTransition>();
  // The error reaches the caller, but the lock, the waiting state and the broken copy must be
  // undone first, or the view would stay locked for good. The 60 steps then show that the work was
  // cancelled and not put off.
  promenade::testing::ExpectThrowWithMessage<std::runtime_error>([&] { action.Invoke(&hotspot); }, "cannot start");
  EXPECT_FALSE(pano.locked);
  EXPECT_FALSE(action.isWaiting());
  EXPECT_EQ(Copies("Broken"), 0);
  Step(60);
  EXPECT_EQ(journal, Lines{});
}

TEST_F(TransitionActionTest, AnElementDestroyedDuringItsBeforeTransitionUnlocksAndDoesNoWork) {
  RecordingAction& action = Action();
  action.beforeTransitionPrefab = &Pause("Before");
  action.afterTransitionPrefab = &Pause("After");
  engine::Ref<RecordingAction> alive = &action;
  action.Invoke(&hotspot);
  Step(10);
  // The action lives on the hotspot's instance and goes with it at once, without a step. After
  // this line neither action nor hotspot may be used, which is why a handle was taken beforehand.
  hotspot.Destroy();
  EXPECT_FALSE(alive);
  EXPECT_FALSE(pano.locked);
  Step(60);
  EXPECT_EQ(journal, Lines{});
  // The before pause would have ended within the 60 steps in either case; the after copy would
  // show if its end had still led anywhere.
  EXPECT_EQ(Copies("Before") + Copies("After"), 0);
  EXPECT_EQ(log.Lines(engine::LogLevel::Exception), Lines{});
}

TEST_F(TransitionActionTest, LoadingAnotherPanoramaReplacesTheElementsPanorama) {
  engine::GameObject& next = Template("Next");
  auto& nextPano = next.AddComponent<tavrel::Pano>();
  nextPano.SetPan(200);
  nextPano.SetTilt(-5);
  nextPano.SetFov(50);
  const struct {
    bool keepOrientation;
    float pan, tilt, fov;
  } cases[] = {{true, 30, 10, 40}, {false, 200, -5, 50}};
  for (const auto& c : cases) {
    // Each round needs a panorama of its own, since loading destroys the current one inside
    // Invoke. From then on list, clicked and load are gone, and the checks go through current and
    // loaded.
    tavrel::hotspots::HotSpotManager& list = MakeHotSpots(&Template("Marker"));
    HotSpot& clicked = list.Create(0, 0);
    engine::Ref<engine::GameObject> current = &list.gameObject();
    list.pano()->LookAt(30, 10);
    list.pano()->SetFov(40);
    auto& load = clicked.instance()->gameObject().AddComponent<tavrel::actions::LoadAnotherPanorama>();
    load.prefab = &next;
    load.keepOrientation = c.keepOrientation;
    load.Invoke(&clicked);
    EXPECT_FALSE(current) << "gone at once";
    engine::GameObject* loaded = world.Find("Next");
    ASSERT_NE(loaded, nullptr);
    auto* shown = loaded->GetComponent<tavrel::Pano>();
    EXPECT_FLOAT_EQ(shown->pan(), c.pan) << "keepOrientation " << c.keepOrientation;
    EXPECT_FLOAT_EQ(shown->tilt(), c.tilt) << "keepOrientation " << c.keepOrientation;
    EXPECT_FLOAT_EQ(shown->fov(), c.fov) << "keepOrientation " << c.keepOrientation;
    // Removed so that the lookup by name in the next round finds that round's copy and not this
    // one.
    world.DestroyImmediate(*loaded);
  }
}

TEST_F(TransitionActionTest, LoadingWithoutATemplateFailsBeforeAnythingStarts) {
  auto& load = hotspot.instance()->gameObject().AddComponent<tavrel::actions::LoadAnotherPanorama>();
  load.beforeTransitionPrefab = &Pause("Before");
  // The template is checked before the before transition starts, so a failing call leaves neither
  // a lock nor a copy behind.
  promenade::testing::ExpectThrowWithMessage<std::invalid_argument>([&] { load.Invoke(&hotspot); },
                                                                    "Prefab can not be null");
  EXPECT_FALSE(pano.locked);
  EXPECT_EQ(Copies("Before"), 0);
}

TEST_F(TransitionActionTest, DestroyingTheCurrentPanoramaWaitsForTheEndOfTheFrame) {
  auto& destroy = hotspot.instance()->gameObject().AddComponent<tavrel::actions::DestroyCurrentPanorama>();
  engine::Ref<engine::GameObject> current = &manager.gameObject();
  destroy.Invoke(&hotspot);
  // Unlike loading another panorama, this action leaves the object in place until the frame has
  // been stepped.
  EXPECT_TRUE(current);
  Step();
  EXPECT_FALSE(current);
}

TEST_F(TransitionActionTest, CopyingPanAndTiltLeavesTheFieldOfView) {
  auto& other = world.CreateGameObject("Other").AddComponent<tavrel::Pano>();
  auto& copy = world.CreateGameObject("Copy").AddComponent<tavrel::actions::CopyPanTilt>();
  pano.LookAt(120, -15);
  pano.SetFov(35);
  copy.Invoke(&hotspot);  // no source and target yet: nothing
  EXPECT_FLOAT_EQ(other.pan(), 0);
  copy.source = &pano;
  copy.target = &other;
  // No element is passed: source and target are enough for the copy. The target's field of view
  // stays at 60 and does not take the source's 35.
  copy.Invoke();
  EXPECT_FLOAT_EQ(other.pan(), 120);
  EXPECT_FLOAT_EQ(other.tilt(), -15);
  EXPECT_FLOAT_EQ(other.fov(), 60);
}

TEST_F(TransitionActionTest, SwitchingObjectsGoesInListOrderSkippingEmptyItems) {
  auto& first = world.CreateGameObject("First");
  auto& second = world.CreateGameObject("Second", nullptr, false);
  auto& change = world.CreateGameObject("Change").AddComponent<tavrel::actions::SetGameObjectActive>();
  // The same object twice: the later item wins.
  change.items = {{&first, false}, {nullptr, true}, {&second, true}, {&first, true}};
  change.Invoke();
  EXPECT_TRUE(first.activeSelf());
  EXPECT_TRUE(second.activeSelf());
}

class QuickActionTest : public TransitionActionTest {
 protected:
  // A second panorama, switched off, to switch to.
  tavrel::Pano& Elsewhere() {
    auto& other = world.CreateGameObject("Elsewhere", nullptr, false).AddComponent<tavrel::Pano>();
    other.SetPan(200);
    return other;
  }
  // The fields are filled in before the list adds the hotspot, so the instance made for it can be
  // wired from them.
  HotSpot& Quick(const std::function<void(HotSpot&)>& configure) {
    auto made = std::make_shared<HotSpot>(0, 0, nullptr, &manager);
    configure(*made);
    manager.Add(made);
    return *made;
  }
};

TEST_F(QuickActionTest, SwitchingPanoramaCopiesTheViewOnlyWhenAsked) {
  for (bool copyPanTilt : {true, false}) {
    tavrel::Pano& other = Elsewhere();
    // The first round switched this panorama off; without turning it on again, the second round
    // would start from an inactive one.
    manager.gameObject().SetActive(true);
    pano.LookAt(45, 5);
    HotSpot& door = Quick([&](HotSpot& made) {
      made.switchToPanorama = &other.gameObject();
      made.copyPanTilt = copyPanTilt;
    });
    door.instance()->OnPointerClick(data);
    EXPECT_FALSE(manager.gameObject().activeSelf()) << "copyPanTilt " << copyPanTilt;
    EXPECT_TRUE(other.gameObject().activeSelf()) << "copyPanTilt " << copyPanTilt;
    // With copying, the other panorama takes over pan 45 and tilt 5. Without it, the 200 set in
    // Elsewhere and the untouched tilt of 0 remain.
    EXPECT_FLOAT_EQ(other.pan(), copyPanTilt ? 45 : 200) << "copyPanTilt " << copyPanTilt;
    EXPECT_FLOAT_EQ(other.tilt(), copyPanTilt ? 5 : 0) << "copyPanTilt " << copyPanTilt;
    world.DestroyImmediate(other.gameObject());
  }
}

TEST_F(QuickActionTest, LoadingAnotherPanoramaIsWiredWithTheElementsTransitions) {
  engine::GameObject& next = Template("Next");
  next.AddComponent<tavrel::Pano>();
  engine::GameObject& before = Pause("Before");
  HotSpot& door = Quick([&](HotSpot& made) {
    made.loadPanoramaPrefab = &next;
    made.beforeTransitionPrefab = &before;
  });
  auto* load = door.instance()->GetComponent<tavrel::actions::LoadAnotherPanorama>();
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->prefab.get(), &next);
  EXPECT_EQ(load->beforeTransitionPrefab.get(), &before);
  EXPECT_EQ(load->afterTransitionPrefab.get(), nullptr);

  // The load pointer belongs to the old instance and must not be used from here on. One copy of
  // "Next" at the end shows that a single wiring answered the click; leftover wiring could have
  // loaded a second.
  door.Reinit();  // a new instance brings its own wiring, replacing the old
  Step();
  door.instance()->OnPointerClick(data);
  EXPECT_TRUE(pano.locked);
  Step(31);
  EXPECT_EQ(Copies("Next"), 1);
}

}  // namespace
