// The drag-and-drop game: a picture dragged by its grip point locks onto its
// target once strictly closer than the validation distance, may vanish, and
// reports to the view, which shows its feedback and finishes the game once
// every picture is placed.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/data/ContentVariable.h"
#include "src/ui/UIDragAndDropView.h"
#include "src/ui/UIDragImage.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

using testing::ViewTest;

// Plays the drag-and-drop game by calling the pictures' drag handlers directly, with pointer data
// built by hand. Each picture reports its placement to the view by a persistent call; the view
// then updates the feedback text, counts towards the finish and unlocks the current game's
// content. Tests add pictures first, step a frame so that they start, and only then drag.
// Placement, feedback and finish are checked straight after the drag, while the hiding animation
// needs further frames.
class UIDragAndDropViewTest : public ViewTest {
 protected:
  UIDragAndDropViewTest() : view(HiddenView<UIDragAndDropView>("Game")), game(MakeContent("jeu-blasons", Type::GAME)) {
    view._currentGameVariable = &currentGame;
    view._feedbackText = &Rect("Feedback", {400, 550}, {600, 60}, &view.transform()).gameObject().AddComponent<engine::ui::Text>();
    view._onFinished.AddListener([this] { ++finished; });
    // Locked beforehand so that the unlocking at the finish can be observed.
    game.locked = true;
    currentGame.SetValue(&game);
  }

  // A picture at the left and its target on the right, at the same height.
  UIDragImage& Picture(const std::string& name, float y, const std::string& feedback) {
    // Picture and target share a height and stand 500 pixels apart, far outside the validation
    // distance, so a picture is never placed by its starting position.
    engine::GameObject& object = Graphic(name, {100, y}, {80, 80}, &view.transform()).gameObject();
    object.AddComponent<engine::ui::CanvasGroup>();
    auto& picture = object.AddComponent<UIDragImage>();
    picture._targetTransform = &Rect(name + " target", {600, y}, {80, 80}, &view.transform());
    picture._feedback.SetDefault(feedback);
    // Bound by method name, so renaming the view's handler means changing this string as well.
    picture._onPlaced.AddPersistentCall(view, "OnDragImagePlaced");
    // The view's list decides how many placements finish the game; a picture left out of it can
    // still report.
    view._dragImages.emplace_back(&picture);
    return picture;
  }
  static engine::Vector2 Flat(const engine::Vector3& position) { return {position.x, position.y}; }
  static engine::Vector2 PositionOf(const engine::Component& component) { return Flat(component.transform().position()); }

  // Grabs the picture at its centre plus the grip and drags the pointer to the given point.
  static void Drag(UIDragImage& picture, engine::Vector2 to, engine::Vector2 grip = {0, 0}) {
    engine::ui::PointerEventData pointer;
    // Grabbing off centre lets a test see whether the offset between pointer and centre is kept;
    // with no grip the centre follows the pointer exactly.
    pointer.position = PositionOf(picture) + grip;
    picture.OnBeginDrag(pointer);
    pointer.position = to;
    // No end of drag is sent: placement has to happen during the move itself, which is what the
    // tests check right afterwards.
    picture.OnDrag(pointer);
  }
  // Ends at distance zero from the target, so an unplaced picture locks at any positive validation
  // distance.
  static void DragOnto(UIDragImage& picture) { Drag(picture, PositionOf(*picture._targetTransform)); }

  UIDragAndDropView& view;
  Content& game;
  ContentVariable currentGame;
  int finished = 0;
};

struct DistanceCase {
  float distance;  // pixels
  bool placed;
  float pixelsPerUnit = 1;
};
// By its fields: gtest's default would print the bytes, padding included.
void PrintTo(const DistanceCase& test, std::ostream* out) {
  *out << test.distance << " px at " << test.pixelsPerUnit << " px a unit" << (test.placed ? " placed" : " not placed");
}

class UIDragImageDistanceTest : public UIDragAndDropViewTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(UIDragImageDistanceTest, IsPlacedOnlyStrictlyWithinTheValidationDistance) {
  // Set before the picture is created and started, so the ratio already holds whenever the picture
  // reads it.
  engine::Screen::Of(world).SetDevicePixelRatio(GetParam().pixelsPerUnit);
  UIDragImage& picture = Picture("Blason", 300, "Le blason de la ville.");
  Step();
  const engine::Vector2 target = PositionOf(*picture._targetTransform);
  // The offset is vertical only, so the distance to the target is exactly the parameter, without
  // rounding from a diagonal.
  const engine::Vector2 near = target + engine::Vector2(0, GetParam().distance);
  Drag(picture, near);
  EXPECT_EQ(picture.IsPlaced(), GetParam().placed);
  EXPECT_EQ(PositionOf(picture), GetParam().placed ? target : near) << "a placed picture jumps onto its target";
}

INSTANTIATE_TEST_SUITE_P(DefaultDistance, UIDragImageDistanceTest,
                         ::testing::Values(DistanceCase{9.9f, true}, DistanceCase{10, false},
                                           // on a phone's screen: 10 units are 25 pixels
                                           DistanceCase{24.9f, true, 2.5f}, DistanceCase{25, false, 2.5f}));

TEST_F(UIDragAndDropViewTest, TheGripPointStaysUnderThePointerAndTheDepthGoesToZero) {
  UIDragImage& picture = Picture("Blason", 300, "");
  picture.transform().SetLocalPosition(picture.transform().localPosition() + engine::Vector3(0, 0, 5));
  Step();
  // Grabbed at (130, 300), 30 right of the centre. With the pointer at (350, 200) the centre lands
  // on (320, 200), still some 300 pixels from the target, so nothing snaps and hides the result.
  // The depth of 5 given above must become 0.
  Drag(picture, {350, 200}, {30, 0});
  EXPECT_EQ(picture.transform().position(), engine::Vector3(320, 200, 0));
  EXPECT_FALSE(picture.IsPlaced());
}

TEST_F(UIDragAndDropViewTest, TheLastPictureFinishesTheGameOnceAndUnlocksIt) {
  UIDragImage& first = Picture("Lion", 100, "Le lion de la Flandre.");
  UIDragImage& second = Picture("Lys", 300, "La fleur de lys royale.");
  UIDragImage& third = Picture("Tour", 500, "La tour du château.");
  Step();
  DragOnto(first);
  DragOnto(second);
  EXPECT_EQ(view._feedbackText->text(), "La fleur de lys royale.");
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(game.locked);

  DragOnto(third);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(game.locked);
  EXPECT_EQ(view._feedbackText->text(), "La tour du château.");

  const engine::Vector2 placedAt = PositionOf(third);
  Drag(third, {100, 100});
  // Even a drag that would end on the target must not report again, or the finish could be counted
  // twice.
  DragOnto(third);
  EXPECT_EQ(PositionOf(third), placedAt) << "a placed picture ignores drags";
  EXPECT_EQ(finished, 1) << "each picture reports once between resets";

  view.ResetAllDragImages();
  EXPECT_FALSE(first.IsPlaced() || second.IsPlaced() || third.IsPlaced());
  EXPECT_EQ(PositionOf(first), engine::Vector2(100, 100));
  // After the reset this is one placement out of three, so the game must not finish again, and the
  // reset itself must not have locked it.
  DragOnto(first);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(game.locked) << "the game stays unlocked";
}

TEST_F(UIDragAndDropViewTest, WithoutPicturesTheFirstReportFinishes) {
  UIDragImage& stray = Picture("Blason", 300, "");
  // The picture keeps its persistent call to the view, so its report still arrives although the
  // view expects no pictures; one report is enough to reach a count of zero.
  view._dragImages.clear();
  Step();
  DragOnto(stray);
  EXPECT_EQ(finished, 1);
}

TEST_F(UIDragAndDropViewTest, TheFeedbackFollowsTheCurrentLanguage) {
  UIDragImage& picture = Picture("Blason", 300, "Le blason de la ville.");
  picture._feedback.translations()[Language::ENGLISH] = "The town's coat of arms.";
  Step();
  // Changed after the picture has started: the feedback must be looked up when the picture is
  // placed, not stored at the start.
  localization.SetCurrentLanguage(Language::ENGLISH);
  DragOnto(picture);
  EXPECT_EQ(view._feedbackText->text(), "The town's coat of arms.");
}

TEST_F(UIDragAndDropViewTest, AHiddenPictureStopsTakingInputAtOnceAndGrowsAndFadesOverASecond) {
  UIDragImage& picture = Picture("Blason", 300, "");
  picture._hideOnPlaced = true;
  Step();
  auto& group = *picture.GetComponent<engine::ui::CanvasGroup>();
  DragOnto(picture);
  // Input stops in the same call as the placement while alpha is still 1, so the picture cannot be
  // grabbed again during its fade.
  EXPECT_FALSE(group.interactable());
  EXPECT_FALSE(group.blocksRaycasts());
  EXPECT_EQ(group.alpha(), 1.0f);
  // Slightly more than the one-second animation, so that frame rounding cannot leave it just short
  // of its end values.
  StepSeconds(1.1f);
  EXPECT_EQ(picture.transform().localScale(), engine::Vector3(3, 3, 3));
  EXPECT_EQ(group.alpha(), 0.0f);

  // Everything the hiding changed must come back, scale, alpha and both input flags, otherwise the
  // next round would have an invisible or dead picture.
  picture.Reset();
  EXPECT_EQ(PositionOf(picture), engine::Vector2(100, 300));
  EXPECT_EQ(picture.transform().localScale(), engine::Vector3(1, 1, 1));
  EXPECT_EQ(group.alpha(), 1.0f);
  EXPECT_TRUE(group.interactable() && group.blocksRaycasts());
  DragOnto(picture);
  EXPECT_TRUE(picture.IsPlaced()) << "draggable again";
}

}  // namespace
}  // namespace promenade
