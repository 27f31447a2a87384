/*
 * Drives transitions one frame at a time and checks what they show and when they finish. Start
 * sets the element, prepares the transition, starts it and shows its first state at frame 0;
 * StepFrames then counts the frames, and RecordFinish notes the frame in which a finish is raised.
 * The tests go from plain timing through composites to transitions that turn the view, scale
 * elements or cover the screen. Several of them remove the panorama, the elements or the
 * transition itself midway, to see that it ends without exceptions or leftovers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/interactive/DirectionInstance.h"
#include "src/interactive/DirectionManager.h"
#include "src/interactive/transitions/BlurTransition.h"
#include "src/interactive/transitions/ConsecutiveTransitions.h"
#include "src/interactive/transitions/DelayTransition.h"
#include "src/interactive/transitions/LookAtActiveElement.h"
#include "src/interactive/transitions/ScaleInteractiveElements.h"
#include "src/interactive/transitions/SetFov.h"
#include "src/interactive/transitions/SetPanTilt.h"
#include "src/interactive/transitions/SimultaneouslyTransitions.h"
#include "src/interactive/transitions/TintTransition.h"
#include "tests/interactive/InteractiveTest.h"

namespace {

using namespace tavrel::transitions;
using promenade::testing::ExpectNear;

// Notes the curve's value at every Process.
class RecordingTransition : public TimeBasedTransition {
 public:
  // Start calls this once before any frame, so the list begins with the curve's value at 0 and
  // then gets one entry per step.
  void Process() override { shown.push_back(curvedProgress()); }
  std::vector<float> shown;
};

class TransitionTest : public promenade::testing::InteractiveTest {
 protected:
  template <class T>
  T& Make(const std::string& name = "Transition") {
    return world.CreateGameObject(name).AddComponent<T>();
  }
  // Prepared and started the way a transition action starts its before transition.
  void Start(Transition& transition, tavrel::elements::InteractiveElement* element = nullptr) {
    // The element must be set before Init, which may need it: LookAtActiveElement refuses to be
    // prepared without one. The last call shows the first state right away instead of a frame
    // later.
    transition.element = element;
    transition.Init();
    transition.StartTransition();
    transition.Process();
  }
  // Notes "<name>@<frame>" when the transition raises OnFinish.
  void RecordFinish(Transition& transition, const std::string& name) {
    // The frame number is read when the finish is raised, not when this is called. The name is
    // captured by value, so temporaries may be passed.
    transition.OnFinish.Add([this, name](Transition&) { finishes.push_back(name + "@" + std::to_string(frame)); });
  }
  void StepFrames(int frames, float deltaTime = kFrame) {
    for (int i = 0; i < frames; ++i) {
      // Counted up before the step, so whatever finishes during the first step is noted as frame
      // 1.
      ++frame;
      Step(1, deltaTime);
    }
  }

  std::vector<std::string> finishes;
  int frame = 0;
};

TEST_F(TransitionTest, ATimedTransitionShowsTheCurveAtEachStepAndFinishesOnTheLast) {
  const struct {
    const char* curve;
    engine::AnimationCurve shape;
    std::vector<float> expected;
  } cases[] = {
      {"straight", engine::AnimationCurve(), {0, 0.25f, 0.5f, 0.75f, 1}},
      {"doubled", engine::AnimationCurve::Linear(0, 0, 1, 2), {0, 0.5f, 1, 1.5f, 2}},
  };
  for (const auto& c : cases) {
    auto& transition = Make<RecordingTransition>();
    transition._duration = 2;
    transition._curve = c.shape;
    finishes.clear();
    frame = 0;
    RecordFinish(transition, "timed");
    Start(transition);
    // Two seconds in steps of 0.5 move a quarter at a time, so the end is shown at frame 4. The
    // fifth step adds no value, because the transition has stopped.
    StepFrames(5, 0.5f);
    EXPECT_EQ(transition.shown, c.expected) << c.curve;
    EXPECT_EQ(finishes, std::vector<std::string>{"timed@4"}) << c.curve;
    EXPECT_FALSE(transition.isStarted()) << c.curve;
    EXPECT_TRUE(transition.finished) << "finished stays set for the composites";
  }
}

TEST_F(TransitionTest, ADurationOfZeroShowsTheEndValueAtTheFirstStep) {
  auto& transition = Make<RecordingTransition>();
  transition._duration = 0;
  RecordFinish(transition, "instant");
  Start(transition);
  StepFrames(2);
  // Start still shows the value at 0; the first step then goes straight to the end, and the second
  // step adds nothing.
  EXPECT_EQ(transition.shown, (std::vector<float>{0, 1}));
  EXPECT_EQ(finishes, std::vector<std::string>{"instant@1"});
}

TEST_F(TransitionTest, AConsecutiveCompositeRunsItsChildrenInTurnSkippingEmptyEntries) {
  auto& composite = Make<ConsecutiveTransitions>("Composite");
  auto& a = composite.gameObject().AddComponent<DelayTransition>();
  auto& b = composite.gameObject().AddComponent<DelayTransition>();
  // One second is two of the 0.5 s steps used here, so each child runs for two frames.
  a._duration = b._duration = 1;
  composite.transitions = {nullptr, &a, nullptr, &b};
  RecordFinish(a, "A");
  RecordFinish(b, "B");
  RecordFinish(composite, "composite");
  Start(composite);
  // Unlike the simultaneous composite, which shows its children's first state within Start, this
  // one leaves them alone until it is stepped.
  EXPECT_FALSE(a.isStarted()) << "the first child starts at the composite's first step";
  StepFrames(1, 0.5f);
  EXPECT_TRUE(a.isStarted());
  EXPECT_EQ(a.parent.get(), &composite);
  EXPECT_EQ(&b.rootTransition(), &composite);
  StepFrames(5, 0.5f);
  // A steps from frame 2 and ends at 3, when B is started; B ends at 5, and
  // the composite sees it after B's step.
  EXPECT_EQ(finishes, (std::vector<std::string>{"A@3", "B@5", "composite@5"}));
}

TEST_F(TransitionTest, ASimultaneousCompositeFinishesInTheStepItsLastChildFinishes) {
  auto& composite = Make<SimultaneouslyTransitions>("Composite");
  auto& shorter = composite.gameObject().AddComponent<RecordingTransition>();
  auto& longer = composite.gameObject().AddComponent<RecordingTransition>();
  shorter._duration = 1;
  longer._duration = 2;
  composite.transitions = {&shorter, nullptr, &longer};
  RecordFinish(shorter, "short");
  RecordFinish(longer, "long");
  RecordFinish(composite, "composite");
  Start(composite);
  EXPECT_EQ(shorter.shown, std::vector<float>{0}) << "children show their first state at once";
  EXPECT_EQ(longer.shown, std::vector<float>{0});
  StepFrames(5, 0.5f);
  // At 0.5 s a frame, the children of 1 s and 2 s end at frames 2 and 4. The composite ends within
  // frame 4, after its last child, and does not need another frame to notice.
  EXPECT_EQ(finishes, (std::vector<std::string>{"short@2", "long@4", "composite@4"}));
}

TEST_F(TransitionTest, CompositesWithoutChildrenFinishAtTheirFirstStep) {
  auto& consecutive = Make<ConsecutiveTransitions>("Consecutive");
  auto& simultaneous = Make<SimultaneouslyTransitions>("Simultaneous");
  consecutive.transitions = {nullptr};
  RecordFinish(consecutive, "consecutive");
  RecordFinish(simultaneous, "simultaneous");
  Start(consecutive);
  Start(simultaneous);
  StepFrames(2);
  // Neither a list with just an empty entry nor one left as it was made may keep a composite
  // waiting. They finish at the first step and not inside Start, which would be noted as frame 0.
  EXPECT_EQ(finishes, (std::vector<std::string>{"consecutive@1", "simultaneous@1"}));
}

TEST_F(TransitionTest, SetPanTiltTurnsTheShortWayAndTiltsInAStraightLine) {
  auto& panorama = MakePanorama();
  tavrel::Pano& pano = *panorama.pano();
  pano.SetPan(350);
  pano.SetTilt(-10);
  auto& turn = Make<SetPanTilt>();
  turn.fromPanIsOriginal = true;
  turn.toPan = 10;
  turn.fromTiltIsOriginal = true;
  turn.toTilt = 30;
  Start(turn);
  StepFrames(30);  // half of the second
  // The short way from 350 to 10 is 20 degrees, so halfway is 360, which reads as 0; the long way
  // would be at 180. The tilt is halfway from -10 to 30, which is 10.
  EXPECT_NEAR(pano.pan(), 0, 1e-3) << "through north, not through 180";
  EXPECT_NEAR(pano.tilt(), 10, 1e-3);
  StepFrames(30);
  EXPECT_NEAR(pano.pan(), 10, 1e-3);
  EXPECT_NEAR(pano.tilt(), 30, 1e-3);
}

TEST_F(TransitionTest, SetFovZoomsFromTheCurrentFieldOfView) {
  auto& panorama = MakePanorama();
  auto& zoom = Make<SetFov>();
  zoom.fromIsOriginal = true;
  zoom.toFov = 30;
  Start(zoom);
  StepFrames(30);
  // The field of view starts at its default of 60, so halfway to 30 it is 45. Any other starting
  // value would give a different middle.
  EXPECT_NEAR(panorama.pano()->fov(), 45, 1e-3);
}

TEST_F(TransitionTest, ViewTransitionsWithoutAViewpointFinishAtOnce) {
  auto& turn = Make<SetPanTilt>();
  auto& zoom = Make<SetFov>();
  RecordFinish(turn, "turn");
  RecordFinish(zoom, "zoom");
  // There is no panorama in this world, so the transitions have nothing to turn or zoom. They
  // still have to finish, or whoever waits for them would wait for ever.
  Start(turn);
  Start(zoom);
  StepFrames(1);
  EXPECT_EQ(finishes, (std::vector<std::string>{"turn@1", "zoom@1"}));
}

TEST_F(TransitionTest, AViewTransitionWhoseViewpointGoesMidWayFinishesQuietly) {
  auto& panorama = MakePanorama();
  auto& turn = Make<SetPanTilt>();
  turn.toPan = 90;
  RecordFinish(turn, "turn");
  Start(turn);
  StepFrames(5);
  // Five steps into the turn, the panorama goes at once. The transition must notice on its next
  // step, frame 6, and finish there without touching the view that is gone.
  world.DestroyImmediate(panorama.gameObject());
  StepFrames(1);
  EXPECT_EQ(finishes, std::vector<std::string>{"turn@6"});
  EXPECT_EQ(log.Lines(engine::LogLevel::Exception), std::vector<std::string>{});
}

// A step that throws ends the transition (reported once) instead of failing every frame.
class FailingTransition : public Transition {
 public:
  void Process() override { throw std::runtime_error("gone wrong"); }
};

TEST_F(TransitionTest, AStepThatThrowsEndsTheTransition) {
  auto& failing = Make<FailingTransition>("Failing");
  RecordFinish(failing, "failing");
  // Started directly and not with Start, which calls Process itself and would let the exception
  // out into the test. Here the frame step makes the call, so the error is caught, logged once and
  // followed by the finish.
  failing.StartTransition();
  StepFrames(3);
  EXPECT_EQ(finishes, std::vector<std::string>{"failing@1"});
  EXPECT_EQ(log.Lines(engine::LogLevel::Exception),
            std::vector<std::string>{"FailingTransition.OnProcess on \"Failing\": gone wrong"});
}

TEST_F(TransitionTest, LookAtActiveElementTurnsTowardTheElementAndZoomsOnlyWhenAsked) {
  auto& manager = MakeHotSpots(&Template("Marker"));
  tavrel::hotspots::HotSpot& hotspot = manager.Create(90, 20);
  tavrel::Pano& pano = *manager.pano();
  const struct {
    bool useFov;
    float expectedFov;
  } cases[] = {{false, 60}, {true, 30}};
  for (const auto& c : cases) {
    // The first case leaves the view turned to the element, so pan, tilt and field of view are put
    // back before each run.
    pano.LookAt(0, 0);
    pano.SetFov(60);
    auto& look = Make<LookAtActiveElement>();
    look.useFov = c.useFov;
    // Set in both cases, so the flag alone decides whether the field of view goes to 30 or stays
    // at 60.
    look.targetFov = 30;
    Start(look, &hotspot);
    StepFrames(60);
    EXPECT_NEAR(pano.pan(), 90, 1e-3) << "useFov " << c.useFov;
    EXPECT_NEAR(pano.tilt(), 20, 1e-3) << "useFov " << c.useFov;
    EXPECT_NEAR(pano.fov(), c.expectedFov, 1e-3) << "useFov " << c.useFov;
  }
}

TEST_F(TransitionTest, LookAtActiveElementNeedsAnElement) {
  auto& look = Make<LookAtActiveElement>();
  promenade::testing::ExpectThrowWithMessage<std::invalid_argument>([&] { look.Init(); }, "Element cannot be null.");
}

TEST_F(TransitionTest, ScalingShrinksEveryElementThenASecondOneGrowsThemBack) {
  auto& manager = MakeHotSpots(&Template("Marker"));
  auto& arrows = manager.gameObject().AddComponent<tavrel::directions::DirectionManager>();
  arrows.SetDefaultPrefab(&Template("Arrow"));
  tavrel::hotspots::HotSpot& hotspot = manager.Create(0, 0);
  tavrel::directions::Direction& arrow = arrows.Create(90);
  Step();

  auto& shrink = Make<ScaleInteractiveElements>();
  // No element is passed, yet hotspot and arrow both shrink: by default the transition takes every
  // kind of element it finds.
  Start(shrink);
  StepFrames(30);
  ExpectNear(hotspot.scale(), engine::Vector3(0.5f));
  // The instance's transform has to follow the element's scale, since the transform is what gets
  // drawn.
  ExpectNear(arrow.instance()->transform().localScale(), engine::Vector3(0.5f));
  StepFrames(30);
  ExpectNear(hotspot.scale(), engine::Vector3(0));
  ExpectNear(arrow.scale(), engine::Vector3(0));

  auto& grow = Make<ScaleInteractiveElements>();
  // The target alone is set; the start is read from the elements, now at 0. Halfway is therefore
  // 0.5, where a start at 1 would stay at 1.
  grow.toScale = engine::Vector3(1);
  Start(grow);
  StepFrames(30);
  ExpectNear(hotspot.scale(), engine::Vector3(0.5f));  // from where the first one left it
  StepFrames(30);
  ExpectNear(arrow.scale(), engine::Vector3(1));
}

TEST_F(TransitionTest, ScalingChoosesItsElementsByType) {
  auto& manager = MakeHotSpots(&Template("Marker"));
  auto& arrows = manager.gameObject().AddComponent<tavrel::directions::DirectionManager>();
  arrows.SetDefaultPrefab(&Template("Arrow"));
  tavrel::hotspots::HotSpot& clicked = manager.Create(0, 0);
  tavrel::hotspots::HotSpot& other = manager.Create(40, 0);
  tavrel::directions::Direction& arrow = arrows.Create(90);
  Step();
  using Type = ScaleInteractiveElements::ElementType;
  const struct {
    Type type;
    float clicked, other, arrow;
  } cases[] = {
      {Type::activeElement, 0, 1, 1},
      {Type::allSameTypeElements, 0, 0, 1},
      {Type::allElements, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The case before may have left these at 0, and scaling begins at the current value, so a
    // skipped element could otherwise not be told from a shrunk one.
    for (auto* element : std::vector<tavrel::elements::IScalableElement*>{&clicked, &other, &arrow})
      element->SetScale(engine::Vector3(1));
    auto& shrink = Make<ScaleInteractiveElements>();
    shrink.elementType = c.type;
    // With no duration a single step reaches the end value, so each case needs just one frame.
    shrink._duration = 0;
    Start(shrink, &clicked);
    StepFrames(1);
    const auto name = std::to_string(static_cast<int>(c.type));
    EXPECT_FLOAT_EQ(clicked.scale().x, c.clicked) << name;
    EXPECT_FLOAT_EQ(other.scale().x, c.other) << name;
    EXPECT_FLOAT_EQ(arrow.scale().x, c.arrow) << name;
  }
}

TEST_F(TransitionTest, ScalingGoesOnWhenItsElementsAreRemovedMidWay) {
  auto& manager = MakeHotSpots(&Template("Marker"));
  manager.Create(0, 0);
  auto& shrink = Make<ScaleInteractiveElements>();
  RecordFinish(shrink, "shrink");
  Start(shrink);
  StepFrames(10);
  // The elements go 10 steps into the 60 the transition runs. It must leave them out from then on,
  // keep its own time and finish once.
  manager.Clear();
  StepFrames(60);
  EXPECT_EQ(finishes.size(), 1u);
  EXPECT_EQ(log.Lines(engine::LogLevel::Exception), std::vector<std::string>{});
}

TEST_F(TransitionTest, AScreenCoverMakesACanvasWhenTheSceneHasNone) {
  auto& tint = Make<TintTransition>();
  Start(tint);
  // No frame has been stepped yet: canvas, raycaster, event system and cover are all made within
  // Start. The cover is a child of the new canvas, as the path in the last check shows.
  auto* canvas = world.FindObjectOfType<engine::ui::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->gameObject().name(), "Canvas");
  EXPECT_EQ(canvas->gameObject().layer(), 5);
  EXPECT_EQ(canvas->renderMode, engine::ui::Canvas::RenderMode::ScreenSpaceOverlay);
  EXPECT_NE(canvas->GetComponent<engine::ui::GraphicRaycaster>(), nullptr);
  EXPECT_NE(world.Find("EventSystem"), nullptr);
  EXPECT_NE(world.Find("Canvas/__Tavrel Tint__"), nullptr);
}

TEST_F(TransitionTest, ACoverLiesUnderTheInterfaceAndFillsTheScreen) {
  auto& canvasObject = world.CreateGameObject("Screen");
  canvasObject.AddComponent<engine::ui::RectTransform>();
  canvasObject.AddComponent<engine::ui::Canvas>();
  world.CreateGameObject("Menu", &canvasObject.transform()).AddComponent<engine::ui::RectTransform>();
  auto& tint = Make<TintTransition>();
  tint.sizeMultiplier = 2;
  Start(tint);
  // "Menu" was there first, yet the cover must be child 0. Siblings on a canvas are drawn in
  // order, so the first one lies beneath the others.
  engine::Transform& cover = canvasObject.transform().GetChild(0);
  EXPECT_EQ(cover.gameObject().name(), "__Tavrel Tint__");
  // A cast to a reference throws when the type does not fit, so a cover with a plain transform
  // fails the test here.
  auto& rect = dynamic_cast<engine::ui::RectTransform&>(cover);
  EXPECT_EQ(rect.anchorMin(), engine::Vector2(0, 0));
  EXPECT_EQ(rect.anchorMax(), engine::Vector2(1, 1));
  // Anchors at opposite corners with no extra size stretch the cover over its parent, so it
  // follows the canvas when that is resized. The multiplier goes into the scale and leaves the
  // size alone.
  EXPECT_EQ(rect.sizeDelta(), engine::Vector2(0, 0));
  ExpectNear(rect.localScale(), engine::Vector3(2));
}

TEST_F(TransitionTest, ATintInsideACompositeStaysUntilTheWholeCompositeFinishes) {
  auto& composite = Make<ConsecutiveTransitions>("Fade");
  auto& toBlack = composite.gameObject().AddComponent<TintTransition>();
  auto& fromBlack = composite.gameObject().AddComponent<TintTransition>();
  fromBlack.fromColor = engine::Color::black();
  fromBlack.toColor = engine::Color::clear();
  toBlack._duration = fromBlack._duration = 0.5f;
  composite.transitions = {&toBlack, &fromBlack};
  Start(composite);
  // Each tint takes two steps of 0.25 s. The first is started at frame 1 and ends at 3; the second
  // is started there and ends at 5, so frame 4 lies in the middle of it.
  StepFrames(4, 0.25f);  // the first tint has ended, the second is running
  ASSERT_TRUE(toBlack.finished);
  auto covers = world.FindObjectsOfType<engine::ui::Image>();
  ASSERT_EQ(covers.size(), 2u);
  // The first cover is found second, in keeping with a new cover being put in as child 0. Were it
  // removed when its own tint ended, the screen would lose its black before the composite is
  // through.
  EXPECT_EQ(covers[1]->color(), engine::Color::black()) << "the first cover keeps its last colour";
  StepFrames(1, 0.25f);
  ASSERT_TRUE(composite.finished);
  EXPECT_EQ(world.FindObjectsOfType<engine::ui::Image>().size(), 0u) << "both covers go together at the end";
}

TEST_F(TransitionTest, ABlurCoverDrivesItsOwnMaterialsRadiusAndDropsItAtTheEnd) {
  auto& template_ = world.Own(std::make_unique<engine::Material>(engine::Shader::Find(BlurTransition::kShaderName)));
  const struct {
    const char* name;
    engine::Material* blurMaterial;
    const char* radiusName;
  } cases[] = {{"shader by name", nullptr, "_Radius"}, {"copy of a material", &template_, "_Size"}};
  for (const auto& c : cases) {
    auto& blur = Make<BlurTransition>();
    blur.blurMaterial = c.blurMaterial;
    blur.radiusFieldName = c.radiusName;
    Start(blur);
    engine::Ref<engine::Material> material = blur.material();
    ASSERT_TRUE(material) << c.name;
    // In the second case this shows that the cover draws with a copy, so changing the radius
    // leaves the given material as it was. In the first it merely repeats that a material exists.
    EXPECT_NE(material.get(), c.blurMaterial) << c.name;
    EXPECT_EQ(material->shader()->name(), BlurTransition::kShaderName) << c.name;
    auto* cover = world.Find("Canvas/__Tavrel Blur__");
    ASSERT_NE(cover, nullptr) << c.name;
    EXPECT_EQ(cover->GetComponent<engine::ui::Image>()->material.get(), material.get()) << c.name;
    // Half of the 60 steps brings the radius to 15. The 31 steps further on go one past the end,
    // by which time both the material and the cover must be gone.
    StepFrames(30);
    EXPECT_NEAR(material->GetFloat(c.radiusName), 15, 1e-3) << c.name;
    StepFrames(31);
    EXPECT_FALSE(material) << c.name;
    EXPECT_EQ(world.Find("Canvas/__Tavrel Blur__"), nullptr) << c.name;
  }
}

TEST_F(TransitionTest, ACoverGoesWithItsTransitionWhenTheTreeIsDroppedUnfinished) {
  auto& tint = Make<TintTransition>();
  Start(tint);
  StepFrames(10);
  // The cover hangs under the canvas and not under the transition's object, so destroying that
  // object does not take it along by itself. The transition has to remove it on its way out,
  // though it never finished.
  world.DestroyImmediate(tint.gameObject());
  StepFrames(1);
  EXPECT_EQ(world.FindObjectsOfType<engine::ui::Image>().size(), 0u);
}

}  // namespace
