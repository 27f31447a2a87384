/*
 * Checks which objects receive pointer events, and in what order, when UI elements overlap each
 * other and 3D colliders. Recorder components append every event they get to one list owned by the
 * fixture, while a test moves, presses and releases a simulated mouse or finger. Take returns that
 * list and empties it, so an expectation covers only what happened since the previous Take. Child
 * elements are placed from their parent's lower-left corner, which is how the screen points used
 * in the tests are worked out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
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
  // The tag tells apart two recorders on the same object; without one the slash is left out,
  // giving "Statue:enter" rather than "Hotspot/first:enter".
  Recorder(Events& events, std::string tag = {}) : _events(events), _tag(std::move(tag)) {}
  void OnPointerEnter(PointerEventData&) override { Write("enter"); }
  void OnPointerExit(PointerEventData&) override { Write("exit"); }
  void OnPointerDown(PointerEventData&) override { Write("down"); }
  void OnPointerUp(PointerEventData&) override { Write("up"); }
  void OnPointerClick(PointerEventData&) override { Write("click"); }
  void OnBeginDrag(PointerEventData&) override { Write("begin drag"); }
  // The x position is part of the text, cut to a whole number, so a test can see which movement a
  // drag event belongs to.
  void OnDrag(PointerEventData& data) override { Write("drag " + std::to_string(static_cast<int>(data.position.x))); }
  void OnEndDrag(PointerEventData&) override { Write("end drag"); }

 private:
  void Write(const std::string& event) {
    _events.push_back(gameObject().name() + (_tag.empty() ? "" : "/" + _tag) + ":" + event);
  }
  // Shared by all recorders of a test, so the list also keeps the order of events between
  // different objects.
  Events& _events;
  std::string _tag;
};

class PointerRoutingTest : public promenade::testing::UITest {
 protected:
  PointerRoutingTest() {
    // A camera at the origin looking along +z sees the 3D objects.
    auto& eye = world.CreateGameObject("Camera");
    camera = &eye.AddComponent<engine::Camera>();
    // Lets colliders take part in pointer hits; without it the UI alone could be hit.
    eye.AddComponent<engine::PhysicsRaycaster>();
  }

  // A box straight ahead of the camera, under the middle of the screen.
  engine::GameObject& Statue(const std::string& name = "Statue", float distance = 5, float size = 2) {
    // The box is a cube centred at the given distance: with the defaults it reaches from z = 4 to
    // z = 6.
    auto& statue = world.CreateGameObject(name);
    statue.transform().SetPosition({0, 0, distance});
    statue.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3(size));
    return statue;
  }
  // Runs a frame after each injected change, so a touch and its lifting are handled in separate
  // frames and the results can be read on return.
  void Touch(int finger, Vector2 at, bool down) {
    down ? input().InjectTouchDown(finger, at) : input().InjectTouchUp(finger, at);
    Step();
  }
  Events Take() { return std::exchange(events, {}); }
  // Asks the event system directly, keeping the order of its hits; no pointer has to move or press
  // for this.
  std::vector<std::string> NamesUnder(Vector2 point) {
    std::vector<std::string> names;
    for (const auto& hit : eventSystem->RaycastAll(point)) names.push_back(hit.gameObject->name());
    return names;
  }

  engine::Camera* camera = nullptr;
  Events events;
};

TEST_F(PointerRoutingTest, AClickOnAButtonOverA3DObjectReachesTheButtonOnly) {
  auto& statue = Statue();
  statue.AddComponent<Recorder>(events);
  auto& play = Graphic("Play", {400, 300}, {120, 40});
  auto& button = play.gameObject().AddComponent<engine::ui::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });

  Click({400, 300});
  EXPECT_EQ(clicks, 1);
  // The statue lies under this point too, yet it is not even entered: the topmost hit takes the
  // pointer.
  EXPECT_EQ(Take(), Events{});

  // The button reaches up to y = 320, so this point is 40 units above it.
  Click({400, 360});  // beside the button, still on the statue
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Take(), (Events{"Statue:enter", "Statue:down", "Statue:up", "Statue:click"}));
}

TEST_F(PointerRoutingTest, AFadingGroupThatDoesNotBlockRaysLetsTheClickThrough) {
  auto& statue = Statue();
  statue.AddComponent<Recorder>(events);
  auto& panel = Rect("Panel", {400, 300}, {300, 300});
  auto& group = panel.gameObject().AddComponent<engine::ui::CanvasGroup>();
  // The panel's lower-left corner is at (250, 150), so the button's centre is at (400, 300), right
  // over the statue.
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
  // The statue was still entered from the first click. The panel's button now takes the pointer,
  // so the statue hears that it left and nothing of the press.
  EXPECT_EQ(Take(), Events{"Statue:exit"});
}

// A list's entry scrolled half out of its window: the hidden half is not the
// entry's any more, and what lies behind it there gets the click.
TEST_F(PointerRoutingTest, AMaskedElementIsHitOnlyWhereItsMasksLetItShow) {
  // Covers the whole screen behind the window, so a click that the masks keep from the entry has
  // somewhere to land.
  auto& backdrop = Graphic("Backdrop", {400, 300}, {800, 600});
  backdrop.gameObject().AddComponent<Recorder>(events);
  auto& window = Rect("Window", {400, 300}, {200, 200});  // x 300-500, y 200-400
  window.gameObject().AddComponent<engine::ui::RectMask2D>();
  auto& pane = Rect("Pane", {150, 100}, {200, 200}, &window);  // x 350-550, inside the window
  pane.gameObject().AddComponent<engine::ui::RectMask2D>();
  // Across, the entry runs from x 320 to 480, so it sticks out of the pane on the left as well as
  // out of the window at the top.
  Graphic("Entry", {50, 180}, {160, 80}, &pane).gameObject().AddComponent<Recorder>(events);  // y 340-420

  // All three points lie within the entry's own rectangle. The second is cut off by the window,
  // which ends at y = 400, and the third by the pane, which starts at x = 350: both masks count,
  // not just the nearest.
  const struct {
    Vector2 at;
    const char* hit;
  } cases[] = {
      {{400, 360}, "Entry"}, {{400, 410}, "Backdrop"},  // above the window
      {{340, 360}, "Backdrop"},  // in the window, left of the pane
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hit);
    Click(c.at);
    Events taken = Take();
    // Stops here if nothing came, as back() must not be called on an empty vector.
    ASSERT_FALSE(taken.empty());
    // Only the last event is compared, because the ones before it depend on where the previous
    // case left the pointer: the second case starts by leaving the entry.
    EXPECT_EQ(taken.back(), std::string(c.hit) + ":click");
  }
}

TEST_F(PointerRoutingTest, EnterAndExitFollowThePointerBetweenTwoElements) {
  auto& panel = Graphic("Panel", {400, 300}, {400, 200});
  panel.gameObject().AddComponent<Recorder>(events);
  // The panel starts at (200, 200), so A covers x 260 to 340 and B covers x 460 to 540, with bare
  // panel between them.
  Graphic("A", {100, 100}, {80, 80}, panel.rectTransform()).gameObject().AddComponent<Recorder>(events);
  Graphic("B", {300, 100}, {80, 80}, panel.rectTransform()).gameObject().AddComponent<Recorder>(events);

  Move({300, 300});
  // Entering goes from the innermost element outwards: the panel counts as entered because the
  // pointer is over its child.
  EXPECT_EQ(Take(), (Events{"A:enter", "Panel:enter"}));
  Move({305, 300});
  EXPECT_EQ(Take(), Events{}) << "moving inside sends nothing";
  Move({500, 300});
  EXPECT_EQ(Take(), (Events{"A:exit", "B:enter"})) << "the panel stays entered";
  Move({400, 300});
  // No second enter for the panel, which was never left while the pointer was over its children.
  EXPECT_EQ(Take(), Events{"B:exit"});
  Move({700, 550});
  EXPECT_EQ(Take(), Events{"Panel:exit"});
}

TEST_F(PointerRoutingTest, ADragBeginsPastTheThresholdAndEndsAtTheRelease) {
  Graphic("Picture", {200, 200}, {100, 100}).gameObject().AddComponent<Recorder>(events);
  Press({200, 200});
  Move({205, 200});
  EXPECT_EQ(Take(), (Events{"Picture:enter", "Picture:down"})) << "5 pixels are not a drag yet";
  // 30 pixels from the press and past the threshold: the drag begins and reports its first
  // position in the same move.
  Move({230, 200});
  Move({400, 200});  // off the picture: the drag goes on
  Release({400, 200});
  // The picture ends at x = 250, yet it still gets the drag, the release and the end of the drag,
  // since it was the one pressed. No click follows.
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
  // 40 pixels up from the press is enough for a drag, and it also leaves the entry, whose top is
  // at y = 320.
  Move({400, 340});
  Release({400, 340});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(entry.isPointerDown()) << "the entry was told the press ended";
  // Each kind of event looks for its own handler. The press stopped at the entry's button, so the
  // list has no down or up; the drag went past the button to the list. The logged 400 is x, which
  // did not change.
  EXPECT_EQ(Take(), (Events{"List:enter", "List:begin drag", "List:drag 400", "List:end drag"}));
}

TEST_F(PointerRoutingTest, EventsGoToTheNearestObjectWithAHandlerAndToEveryHandlerOnIt) {
  auto& hotspot = Rect("Hotspot", {400, 300}, {100, 100});
  hotspot.gameObject().AddComponent<Recorder>(events, "first");
  hotspot.gameObject().AddComponent<Recorder>(events, "second");
  // The picture is what the pointer hits, but it has no handler, so events go up to the hotspot,
  // which has no graphic of its own.
  auto& picture = Graphic("Picture", {50, 50}, {100, 100}, &hotspot);
  auto& badge = Graphic("Badge", {90, 90}, {20, 20}, picture.rectTransform());
  badge.gameObject().AddComponent<Recorder>(events);

  Click({400, 300});
  // Both recorders get one event before either gets the next, in the order in which they were
  // added.
  EXPECT_EQ(Take(), (Events{"Hotspot/first:enter", "Hotspot/second:enter", "Hotspot/first:down",
                            "Hotspot/second:down", "Hotspot/first:up", "Hotspot/second:up", "Hotspot/first:click",
                            "Hotspot/second:click"}));
  // The badge is centred here, at (350 + 90, 250 + 90). Its own recorder takes the press and the
  // click, so they do not go on to the hotspot.
  Click({440, 340});
  EXPECT_EQ(Take(), (Events{"Badge:enter", "Badge:down", "Badge:up", "Badge:click"}))
      << "the hotspot stays entered: the badge is below it";
}

TEST_F(PointerRoutingTest, AnElementDestroyedWhilePressedEndsTheSequenceQuietly) {
  auto& panel = Graphic("Panel", {400, 300}, {300, 300});
  panel.gameObject().AddComponent<Recorder>(events);
  auto& close = Graphic("Close", {150, 150}, {40, 40}, panel.rectTransform()).gameObject().AddComponent<engine::ui::Button>();
  close.onPress.AddListener([&] { world.Destroy(close.gameObject()); });  // gone at the end of the frame
  Move({400, 300});
  Press({400, 300});
  Move({420, 300});
  Release({420, 300});
  Move({700, 550});
  // The panel gets no down, up or click: the press belonged to the button and is not handed on
  // when the button disappears.
  EXPECT_EQ(Take(), (Events{"Panel:enter", "Panel:begin drag", "Panel:drag 420", "Panel:end drag", "Panel:exit"}))
      << "the panel stays entered and still drags";
  // Sending the later events with the pressed object gone must not log anything.
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(PointerRoutingTest, AFingerEntersWhenItTouchesAndExitsWhenItLifts) {
  Graphic("Entry", {400, 300}, {100, 100}).gameObject().AddComponent<Recorder>(events);
  Touch(0, {400, 300}, true);
  EXPECT_TRUE(eventSystem->IsPointerOverGameObject(0));
  Touch(0, {400, 300}, false);
  // The exit comes last, after the click, because a lifted finger is no longer over anything.
  EXPECT_EQ(Take(), (Events{"Entry:enter", "Entry:down", "Entry:up", "Entry:click", "Entry:exit"}));
  EXPECT_FALSE(eventSystem->IsPointerOverGameObject(0));
}

TEST_F(PointerRoutingTest, RayCastAllListsUIFromTheTopThenSceneObjectsNearestFirst) {
  // Far is created before Near, so the expected order cannot come from the order of creation.
  Statue("Far", 8, 4);
  Statue("Near", 2, 0.5f);
  auto& back = Graphic("Back", {400, 300}, {200, 200});
  Graphic("Front", {100, 100}, {50, 50}, back.rectTransform());
  // Lies at the same point as the others but must be missing from the result, as it is no raycast
  // target.
  Graphic("Hidden", {400, 300}, {50, 50}).raycastTarget = false;
  EXPECT_EQ(NamesUnder({400, 300}), (std::vector<std::string>{"Front", "Back", "Near", "Far"}));
}

TEST_F(PointerRoutingTest, ACameraCanvasIsHitThroughItsCameraAndSortedWithTheSceneByDistance) {
  Statue("Statue", 5);
  auto& hud = world.CreateGameObject("Hud");
  auto& hudRect = hud.AddComponent<engine::ui::RectTransform>();
  auto& hudCanvas = hud.AddComponent<engine::ui::Canvas>();
  // This canvas is separate from the fixture's, so it gets a raycaster of its own.
  hud.AddComponent<engine::ui::GraphicRaycaster>();
  hudCanvas.renderMode = engine::ui::Canvas::RenderMode::ScreenSpaceCamera;
  hudCanvas.worldCamera = camera;
  // The statue's front face is at 5 - 1 = 4, so a plane at 3 is nearer to the camera and one at 10
  // lies behind the whole box.
  hudCanvas.planeDistance = 3;
  Graphic("Badge", {400, 300}, {100, 100}, &hudRect);
  LayOut();
  EXPECT_EQ(NamesUnder({400, 300}), (std::vector<std::string>{"Badge", "Statue"}));
  EXPECT_EQ(NamesUnder({440, 340}), (std::vector<std::string>{"Badge", "Statue"})) << "canvas units are pixels";
  // The badge ends at x = 450, so only the statue is left here.
  EXPECT_EQ(NamesUnder({460, 300}), std::vector<std::string>{"Statue"});

  hudCanvas.planeDistance = 10;  // now behind the statue
  // The canvas has to be laid out again before the new plane distance is tested.
  LayOut();
  EXPECT_EQ(NamesUnder({400, 300}), (std::vector<std::string>{"Statue", "Badge"}));
}

}  // namespace
