/*
 * Checks the labels shown while the pointer rests on a hotspot, in three forms: a text on the
 * screen canvas, a text mesh inside the panorama, and one label per camera of a rig. A hotspot is
 * given its text, template and kind before it joins the list, and the tests then send enter, exit
 * or click to its instance. What is shown is read through the tooltip actions' world-wide lookups:
 * the current label and the hotspot that owns it. Checks for removal step a frame first, so that
 * objects destroyed at the end of a frame are gone too.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "src/interactive/HotSpotInstance.h"
#include "src/interactive/ShowTextMeshTooltip.h"
#include "src/interactive/ShowTooltip.h"
#include "src/interactive/ShowTooltipMultiCamera.h"
#include "src/viewer/MultiCamera.h"
#include "src/viewer/PanoRenderer.h"
#include "tests/interactive/InteractiveTest.h"

namespace {

using tavrel::actions::HotSpotTooltipAction;
using tavrel::actions::ShowTooltip;
using tavrel::hotspots::HotSpot;
using promenade::testing::ExpectNear;
using promenade::testing::ExpectThrowWithMessage;

class TooltipTest : public promenade::testing::InteractiveTest {
 protected:
  TooltipTest() {
    auto& object = world.CreateGameObject("Canvas");
    canvasRect = &object.AddComponent<engine::ui::RectTransform>();
    object.AddComponent<engine::ui::Canvas>();
  }
  // A screen label: a text in a rectangle, with a "background" child.
  engine::GameObject& ScreenLabel() {
    auto& label = Template("Tooltip");
    auto& rect = label.AddComponent<engine::ui::RectTransform>();
    // The 100 by 30 label and its 10 by 10 background are given sizes that fit no text, so the
    // fitting test can see both change.
    rect.SetSizeDelta({100, 30});
    label.AddComponent<engine::ui::Text>().SetFontSize(20);
    auto& background = world.CreateGameObject("background", &label.transform());
    background.AddComponent<engine::ui::RectTransform>().SetSizeDelta({10, 10});
    return label;
  }
  HotSpot& WithTooltip(float pan, float tilt, const std::string& text, engine::GameObject& label,
                       HotSpot::TooltipAction kind = HotSpot::TooltipAction::UICanvas) {
    // Built by hand instead of through Create, so the tooltip fields are set before the list adds
    // it. The local pointer ends with this function, so the returned reference relies on the list
    // keeping its share.
    auto hotspot = std::make_shared<HotSpot>(pan, tilt, nullptr, &manager);
    hotspot->tooltip = text;
    hotspot->tooltipPrefab = &label;
    hotspot->tooltipAction = kind;
    manager.Add(hotspot);
    return *hotspot;
  }
  void Enter(HotSpot& h) { h.instance()->OnPointerEnter(data); }
  void Exit(HotSpot& h) { h.instance()->OnPointerExit(data); }
  std::string ShownText() {
    engine::GameObject* label = HotSpotTooltipAction::instance(world);
    return label ? label->GetComponentInChildren<engine::ui::Text>()->text() : "(none)";
  }
  // Needs a label to be shown: the lookup gives null otherwise, and ShownText is the helper that
  // copes with that.
  engine::ui::RectTransform& LabelRect() { return *HotSpotTooltipAction::instance(world)->GetComponent<engine::ui::RectTransform>(); }

  tavrel::hotspots::HotSpotManager& manager = MakeHotSpots(&Template("Marker"));
  engine::ui::RectTransform* canvasRect;
  engine::ui::PointerEventData data;
};

TEST_F(TooltipTest, TheLabelShowsWhileThePointerRestsAndALateExitOfAnotherHotSpotLeavesIt) {
  engine::GameObject& label = ScreenLabel();
  HotSpot& a = WithTooltip(0, 0, "Fountain", label);
  HotSpot& b = WithTooltip(20, 0, "Porch", label);
  Enter(a);
  EXPECT_EQ(ShownText(), "Fountain");
  EXPECT_EQ(HotSpotTooltipAction::owner(world), &a);
  EXPECT_EQ(HotSpotTooltipAction::instance(world)->transform().parent(), canvasRect);
  // The pointer enters the second hotspot before it leaves the first. The late exit comes from a
  // hotspot that no longer owns the label, so it must not take away the other one's text.
  Enter(b);
  Exit(a);
  Step();
  EXPECT_EQ(ShownText(), "Porch");
  Exit(b);
  Step();
  EXPECT_EQ(ShownText(), "(none)");
  EXPECT_EQ(HotSpotTooltipAction::owner(world), nullptr);
  EXPECT_EQ(canvasRect->childCount(), 0);
}

TEST_F(TooltipTest, AClickRemovesTheTooltipBeforeItsActionsRun) {
  HotSpot& h = WithTooltip(0, 0, "Fountain", ScreenLabel());
  std::vector<bool> shownAtClick;
  h.OnClick.AddListener([&](auto*) { shownAtClick.push_back(HotSpotTooltipAction::owner(world) != nullptr); });
  Enter(h);
  h.instance()->OnPointerClick(data);
  // The braces make a list of one element, false. The comparison therefore shows both that the
  // listener ran exactly once and that no tooltip had an owner at that moment.
  EXPECT_EQ(shownAtClick, std::vector<bool>{false});
}

TEST_F(TooltipTest, TheLabelFitsItsTextSitsAboveTheHotSpotAndStaysOnTheScreen) {
  HotSpot& ahead = WithTooltip(0, 0, "Fountain", ScreenLabel());
  Step();
  Enter(ahead);
  Step();
  auto& text = *HotSpotTooltipAction::instance(world)->GetComponent<engine::ui::Text>();
  // The label is its text's preferred width plus 20 in all, whatever the template's width of 100
  // was.
  EXPECT_NEAR(LabelRect().rect().width, text.preferredWidth() + 20, 1);
  const auto* background = HotSpotTooltipAction::instance(world)->children().front().get();
  EXPECT_EQ(background->GetComponent<engine::ui::RectTransform>()->rect().size(), LabelRect().rect().size());
  // Straight ahead: the hotspot is at the screen's centre, the canvas's origin.
  ExpectNear(LabelRect().localPosition(), {0, 50, 0}, 0.5f);

  // A hotspot at the left edge of the view: its label is pushed inside.
  HotSpot& edge = WithTooltip(-44, 0, "Fountain", ScreenLabel());
  Enter(edge);
  Step();
  // The position plus the rectangle's own x gives the label's left edge, which must meet the
  // canvas's left edge. On a canvas 800 wide that is -400, since the canvas's origin is its
  // centre.
  EXPECT_NEAR(LabelRect().localPosition().x + LabelRect().rect().x, -canvasRect->rect().width / 2, 0.5f);
}

TEST_F(TooltipTest, FailuresLeaveTheShownLabelAloneOrRemoveIt) {
  HotSpot& h = WithTooltip(0, 0, "Fountain", ScreenLabel());
  Enter(h);
  // This component has neither template nor text. The missing template is refused before the shown
  // label is touched, while the missing text, tried next, takes the label away.
  auto& bare = manager.gameObject().AddComponent<ShowTooltip>();
  ExpectThrowWithMessage<std::invalid_argument>([&] { bare.Show(&h); }, "Tooltip prefab can not be null");
  EXPECT_EQ(ShownText(), "Fountain") << "no template: the shown label stays";
  bare.tooltipPrefab = &ScreenLabel();
  bare.Show(&h);
  Step();
  EXPECT_EQ(ShownText(), "(none)") << "no text: no label, and the earlier one goes";
  EXPECT_EQ(canvasRect->childCount(), 0);
}

TEST_F(TooltipTest, ATooltipGoesWithItsHotSpotAndItsComponentWithTheInstance) {
  engine::GameObject& label = ScreenLabel();
  // Each round replaces both hotspots. If the components outlived their instances, the shared
  // container would hold six after three rounds instead of two.
  for (int round = 0; round < 3; ++round) {
    manager.Clear();
    WithTooltip(0, 0, "Fountain", label);
    WithTooltip(30, 0, "Porch", label);
  }
  Step();
  EXPECT_EQ(manager.container()->gameObject().GetComponents<ShowTooltip>().size(), 2u);
  Enter(*manager[0]);
  // The hotspot goes while its label is still up and no exit is sent, so the label has to be
  // removed along with it.
  manager.Clear();
  Step(2);
  EXPECT_EQ(HotSpotTooltipAction::owner(world), nullptr);
  EXPECT_EQ(canvasRect->childCount(), 0);
}

TEST_F(TooltipTest, ATextMeshLabelFloatsAboveTheHotSpotInsideThePanorama) {
  auto& label = Template("Label3D");
  world.CreateGameObject("Text", &label.transform()).AddComponent<engine::ui::TextMesh>();
  HotSpot& h = WithTooltip(30, 10, "Fountain", label, HotSpot::TooltipAction::textMesh);
  Enter(h);
  engine::GameObject* shown = HotSpotTooltipAction::instance(world);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->transform().parent(), manager.container());
  EXPECT_EQ(shown->GetComponentInChildren<engine::ui::TextMesh>()->text(), "Fountain");
  auto& renderer = *manager.panoRenderer();
  // The label sits 5 degrees above the hotspot, tilt 15 for a hotspot at 10, and its position is
  // scaled to 0.95, a little nearer than the panorama's surface. Its forward axis points outward
  // along the same direction.
  ExpectNear(shown->transform().position(), renderer.GetWorldPosition(30, 15) * 0.95f);
  ExpectNear(shown->transform().forward(), glm::normalize(renderer.GetWorldPosition(30, 15)));
  // Turning the view must leave the label where it is, because it is placed in the world and not
  // on the screen.
  h.pano()->SetPan(90);
  Step();
  ExpectNear(shown->transform().position(), renderer.GetWorldPosition(30, 15) * 0.95f);
}

TEST_F(TooltipTest, ARigShowsOneLabelPerCameraEachOverTheHotSpotAsItsCameraSeesIt) {
  auto& rig = manager.gameObject().AddComponent<tavrel::plugins::MultiCamera>();
  // The hotspot at pan 10 lies midway between the two yaws: 10 degrees to the right for the first
  // camera and 10 to the left for the second. The labels' x values must therefore be equal with
  // opposite signs.
  for (float yaw : {0.0f, 20.0f}) {
    auto& eye = world.CreateGameObject("Eye", &manager.transform()).AddComponent<engine::Camera>();
    eye.transform().SetLocalEulerAngles({0, yaw, 0});
    rig.cameras.emplace_back(&eye);
  }
  HotSpot& h = WithTooltip(10, 0, "Fountain", ScreenLabel(), HotSpot::TooltipAction::multiCamera);
  Enter(h);
  std::vector<engine::GameObject*> labels = tavrel::actions::ShowTooltipMultiCamera::instances(world);
  ASSERT_EQ(labels.size(), 2u);
  const float x0 = labels[0]->transform().localPosition().x, x1 = labels[1]->transform().localPosition().x;
  EXPECT_GT(x0, 0) << "right of the first camera's centre";
  EXPECT_LT(x1, 0) << "left of the second's";
  EXPECT_NEAR(x0, -x1, 1);
  Exit(h);
  Step();
  EXPECT_TRUE(tavrel::actions::ShowTooltipMultiCamera::instances(world).empty());
}

}  // namespace
