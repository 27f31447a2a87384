#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/StandaloneInputModule.h"
#include "tests/support/UITest.h"

namespace {

using engine::ui::PointerEventData;
using engine::Vector2;
using Events = std::vector<std::string>;

// Writes "<object>/<tag>:<event>" for every pointer event it gets.
class Recorder : public engine::Component,
                 public engine::ui::IPointerEnterHandler,
                 public engine::ui::IPointerExitHandler,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IPointerClickHandler,
                 public engine::ui::IBeginDragHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IEndDragHandler {
 public:
  Recorder(Events& events, std::string tag = {}) : _events(events), _tag(std::move(tag)) {}
  void OnPointerEnter(PointerEventData&) override { Write("enter"); }
  void OnPointerExit(PointerEventData&) override { Write("exit"); }
  void OnPointerDown(PointerEventData&) override { Write("down"); }
  void OnPointerUp(PointerEventData&) override { Write("up"); }
  void OnPointerClick(PointerEventData&) override { Write("click"); }
  void OnBeginDrag(PointerEventData&) override { Write("begin drag"); }
  void OnDrag(PointerEventData& data) override { Write("drag " + std::to_string(static_cast<int>(data.position.x))); }
  void OnEndDrag(PointerEventData&) override { Write("end drag"); }

 private:
  void Write(const std::string& event) {
    _events.push_back(gameObject().name() + (_tag.empty() ? "" : "/" + _tag) + ":" + event);
  }
  Events& _events;
  std::string _tag;
};

// Stands in for a camera's physics ray caster: one 3D object, hit at a
// distance wherever the pointer is in the given screen area.
class SceneRaycaster : public engine::ui::BaseRaycaster {
 public:
  engine::GameObject* object = nullptr;
  engine::Rect area;
  float distance = 5;
  void Raycast(const PointerEventData& data, std::vector<engine::ui::RaycastResult>& results) override {
    if (!object || !area.Contains(data.position)) return;
    engine::ui::RaycastResult hit;
    hit.gameObject = object;
    hit.module = this;
    hit.distance = distance;
    hit.screenPosition = data.position;
    results.push_back(hit);
  }
  std::optional<float> cameraDepth() const override { return 0.0f; }
};

class PointerRoutingTest : public promenade::testing::UITest {
 protected:
  PointerRoutingTest() {
    auto& system = world.CreateGameObject("EventSystem");
    system.AddComponent<engine::ui::EventSystem>();
    module = &system.AddComponent<engine::ui::StandaloneInputModule>();
  }

  engine::ui::Image& Graphic(const std::string& name, Vector2 centre, Vector2 size, engine::Transform* parent = nullptr) {
    return Rect(name, centre, size, parent).gameObject().AddComponent<engine::ui::Image>();
  }
  engine::GameObject& Statue(Vector2 centre, float distance = 5) {
    auto& camera = world.CreateGameObject("Camera");
    auto& raycaster = camera.AddComponent<SceneRaycaster>();
    auto& statue = world.CreateGameObject("Statue");
    raycaster.object = &statue;
    raycaster.area = engine::Rect{centre.x - 100, centre.y - 100, 200, 200};
    raycaster.distance = distance;
    return statue;
  }

  void Move(Vector2 to) { module->ProcessPointer({-1, to, false, false, {}}); }
  void Press(Vector2 at) { module->ProcessPointer({-1, at, true, false, {}}); }
  void Release(Vector2 at) { module->ProcessPointer({-1, at, false, true, {}}); }
  void Click(Vector2 at) {
    Move(at);
    Press(at);
    Release(at);
  }
  Events Take() { return std::exchange(events, {}); }

  engine::ui::StandaloneInputModule* module = nullptr;
  Events events;
};

TEST_F(PointerRoutingTest, AClickOnAButtonOverA3DObjectReachesTheButtonOnly) {
  auto& statue = Statue({400, 300});
  statue.AddComponent<Recorder>(events);
  auto& play = Graphic("Play", {400, 300}, {120, 40});
  auto& button = play.gameObject().AddComponent<engine::ui::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });

  Click({400, 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Take(), Events{});

  Click({400, 360});  // beside the button, still on the statue
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Take(), (Events{"Statue:enter", "Statue:down", "Statue:up", "Statue:click"}));
}

TEST_F(PointerRoutingTest, AFadingGroupThatDoesNotBlockRaysLetsTheClickThrough) {
  auto& statue = Statue({400, 300});
  statue.AddComponent<Recorder>(events);
  auto& panel = Rect("Panel", {400, 300}, {300, 300});
  auto& group = panel.gameObject().AddComponent<engine::ui::CanvasGroup>();
  auto& button = Graphic("Play", {150, 150}, {120, 40}, &panel).gameObject().AddComponent<engine::ui::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });

  group.SetBlocksRaycasts(false);
  Click({400, 300});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Take(), (Events{"Statue:enter", "Statue:down", "Statue:up", "Statue:click"}));

  // A group that still blocks but is not interactable swallows the click.
  group.SetBlocksRaycasts(true);
  group.SetInteractable(false);
  Click({400, 300});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Take(), Events{"Statue:exit"});
}

TEST_F(PointerRoutingTest, EnterAndExitFollowThePointerBetweenTwoElements) {
  auto& panel = Graphic("Panel", {400, 300}, {400, 200});
  panel.gameObject().AddComponent<Recorder>(events);
  Graphic("A", {100, 100}, {80, 80}, panel.rectTransform()).gameObject().AddComponent<Recorder>(events);
  Graphic("B", {300, 100}, {80, 80}, panel.rectTransform()).gameObject().AddComponent<Recorder>(events);

  Move({300, 300});
  EXPECT_EQ(Take(), (Events{"A:enter", "Panel:enter"}));
  Move({305, 300});
  EXPECT_EQ(Take(), Events{}) << "moving inside sends nothing";
  Move({500, 300});
  EXPECT_EQ(Take(), (Events{"A:exit", "B:enter"})) << "the panel stays entered";
  Move({400, 300});
  EXPECT_EQ(Take(), Events{"B:exit"});
  Move({700, 550});
  EXPECT_EQ(Take(), Events{"Panel:exit"});
}

TEST_F(PointerRoutingTest, ADragBeginsPastTheThresholdAndEndsAtTheRelease) {
  Graphic("Picture", {200, 200}, {100, 100}).gameObject().AddComponent<Recorder>(events);
  Press({200, 200});
  Move({205, 200});
  EXPECT_EQ(Take(), (Events{"Picture:enter", "Picture:down"})) << "5 pixels are not a drag yet";
  Move({230, 200});
  Move({400, 200});  // off the picture: the drag goes on
  Release({400, 200});
  EXPECT_EQ(Take(), (Events{"Picture:begin drag", "Picture:drag 230", "Picture:exit", "Picture:drag 400",
                            "Picture:up", "Picture:end drag"}));
}

TEST_F(PointerRoutingTest, ADragOfAnAncestorCancelsThePressOfTheButtonUnderThePointer) {
  auto& list = Graphic("List", {400, 300}, {300, 300});
  list.gameObject().AddComponent<Recorder>(events);
  auto& entry = Graphic("Entry", {150, 150}, {200, 40}, list.rectTransform()).gameObject().AddComponent<engine::ui::Button>();
  int clicks = 0;
  entry.onClick.AddListener([&] { ++clicks; });
  Press({400, 300});
  Move({400, 340});
  Release({400, 340});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(entry.isPointerDown()) << "the entry was told the press ended";
  EXPECT_EQ(Take(), (Events{"List:enter", "List:begin drag", "List:drag 400", "List:end drag"}));
}

TEST_F(PointerRoutingTest, EventsGoToTheNearestObjectWithAHandlerAndToEveryHandlerOnIt) {
  auto& hotspot = Rect("Hotspot", {400, 300}, {100, 100});
  hotspot.gameObject().AddComponent<Recorder>(events, "first");
  hotspot.gameObject().AddComponent<Recorder>(events, "second");
  auto& picture = Graphic("Picture", {50, 50}, {100, 100}, &hotspot);
  auto& badge = Graphic("Badge", {90, 90}, {20, 20}, picture.rectTransform());
  badge.gameObject().AddComponent<Recorder>(events);

  Click({400, 300});
  EXPECT_EQ(Take(), (Events{"Hotspot/first:enter", "Hotspot/second:enter", "Hotspot/first:down",
                            "Hotspot/second:down", "Hotspot/first:up", "Hotspot/second:up", "Hotspot/first:click",
                            "Hotspot/second:click"}));
  Click({440, 340});
  EXPECT_EQ(Take(), (Events{"Badge:enter", "Badge:down", "Badge:up", "Badge:click"}))
      << "the hotspot stays entered: the badge is below it";
}

TEST_F(PointerRoutingTest, AFingerEntersWhenItTouchesAndExitsWhenItLifts) {
  Graphic("Entry", {400, 300}, {100, 100}).gameObject().AddComponent<Recorder>(events);
  module->ProcessPointer({0, {400, 300}, true, false, {}});
  module->ProcessPointer({0, {400, 300}, false, true, {}});
  EXPECT_EQ(Take(), (Events{"Entry:enter", "Entry:down", "Entry:up", "Entry:click", "Entry:exit"}));
  EXPECT_FALSE(engine::ui::EventSystem::current(world)->IsPointerOverGameObject(0));
}

TEST_F(PointerRoutingTest, RayCastAllListsUIFromTheTopThenSceneObjectsNearestFirst) {
  Statue({400, 300}, 8).SetName("Far");
  Statue({400, 300}, 2).SetName("Near");
  auto& back = Graphic("Back", {400, 300}, {200, 200});
  Graphic("Front", {100, 100}, {50, 50}, back.rectTransform());
  Graphic("Hidden", {400, 300}, {50, 50}).raycastTarget = false;
  auto results = engine::ui::EventSystem::current(world)->RaycastAll(Vector2(400, 300));
  std::vector<std::string> names;
  for (const auto& hit : results) names.push_back(hit.gameObject->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Front", "Back", "Near", "Far"}));
}

}  // namespace
