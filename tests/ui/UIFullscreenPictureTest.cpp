// The full-screen picture: given its picture at zoom 1 by a response, zoomed
// by a double tap, the wheel or two fingers about the point they touch, moved
// while zoomed but never off the screen's edges, the next picture afresh.
#include "src/ui/UIFullscreenPicture.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

using engine::Vector2;

// Drives the full-screen picture with injected clicks, wheel notches, touches and pointer moves,
// stepping a frame so that each is processed. Zoom and pan are tied together: the pan is the
// picture's anchored position, measured from the middle of the 800 by 600 screen, and changes with
// the zoom so that the touched point stays put. Showing a sprite returns both to their starting
// values.
class UIFullscreenPictureTest : public testing::ViewTest {
 protected:
  UIFullscreenPictureTest() : view(HiddenView<UIFullscreenPicture>("Picture")) {
    view.gameObject().AddComponent<engine::ui::Image>();  // catches the pointer over the whole screen
    view._picture = &Stretched("Image", *view.gameObject().GetComponent<engine::ui::RectTransform>())
                         .gameObject()
                         .AddComponent<engine::ui::Image>();
    // Without a transition the view is fully shown within the few frames each test steps, before
    // input is injected.
    view.transitionDuration = 0;
    Step();
  }

  Vector2 pan() const { return view._picture->rectTransform()->anchoredPosition(); }
  // Where the picture's point shown at `screen` at zoom 1 is now, from the screen's middle.
  Vector2 Now(Vector2 screen) const { return pan() + (screen - Vector2(400, 300)) * view.zoom(); }
  void Wheel(Vector2 at, float notches) {
    input().InjectPointerMove(at);
    input().InjectWheel(notches);
    Step();
  }

  Sprite engraving{engine::Image(4, 2, 4)};
  UIFullscreenPicture& view;
};

TEST_F(UIFullscreenPictureTest, DoubleTapWheelAndPinchZoomAboutThePointTouched) {
  view.ShowSprite(&engraving);
  view.Show();
  Step(2);
  EXPECT_EQ(view._picture->sprite.get(), &engraving);
  EXPECT_TRUE(view._picture->preserveAspect);

  Click({600, 450});
  EXPECT_EQ(view.zoom(), 1) << "one tap does not zoom";
  Click({600, 450});
  EXPECT_FLOAT_EQ(view.zoom(), 2.5f);
  // The tap lies (200, 150) from the screen's middle. At zoom 2.5 that point would move to (500,
  // 375), so the pan must take back (300, 225).
  EXPECT_EQ(pan(), Vector2(-300, -225)) << "the point tapped stays under the finger";
  Click({100, 100});
  Click({100, 100});
  EXPECT_EQ(view.zoom(), 1) << "a second double tap zooms back out";
  EXPECT_EQ(pan(), Vector2(0, 0));

  Wheel({400, 300}, 2);
  // Each notch multiplies the zoom by 1.25, so two give 1.5625.
  EXPECT_FLOAT_EQ(view.zoom(), 1.5625f);
  Wheel({400, 300}, -10);
  EXPECT_EQ(view.zoom(), 1) << "never below the whole picture";

  // The fingers start 100 pixels apart and spread to 200, doubling the zoom from 1. The later
  // spread to 800 asks for 8 times and must stop at the maximum.
  input().InjectTouchDown(0, {350, 300});
  input().InjectTouchDown(1, {450, 300});
  Step();
  input().InjectTouchMove(0, {300, 300});
  input().InjectTouchMove(1, {500, 300});
  Step();
  EXPECT_FLOAT_EQ(view.zoom(), 2) << "fingers twice as far apart, twice the size";
  input().InjectTouchMove(0, {0, 300});
  input().InjectTouchMove(1, {800, 300});
  Step();
  EXPECT_FLOAT_EQ(view.zoom(), view.maxZoom);
  // Both fingers are lifted so that no touch stays down when the test ends.
  input().InjectTouchUp(0, {0, 300});
  input().InjectTouchUp(1, {800, 300});
  Step();
}

TEST_F(UIFullscreenPictureTest, ADragMovesTheZoomedPictureUpToItsEdgesAndTheNextPictureOpensAfresh) {
  view.ShowSprite(&engraving);
  view.Show();
  Step(2);
  Wheel({400, 300}, 4);  // 1.25^4: about 2.44
  const float zoom = view.zoom();
  input().InjectPointerDown({400, 300});
  Step();
  input().InjectPointerMove({450, 280});
  Step();
  input().InjectPointerMove({500, 260});
  Step();
  // The pointer went from (400, 300) to (500, 260) in two moves; the pan must equal the whole
  // distance, including the first move.
  EXPECT_NEAR(pan().x, 100, 1e-3);
  EXPECT_NEAR(pan().y, -40, 1e-3);
  input().InjectPointerMove({2000, 260});
  Step();
  input().InjectPointerUp({2000, 260});
  Step();
  // At zoom z the picture is 800z wide and overhangs each side by 800(z - 1)/2. At about 2.44 that
  // is some 577 pixels, well short of the 1600 the pointer travelled.
  EXPECT_NEAR(pan().x, 800 * (zoom - 1) / 2, 1e-3) << "the left edge stops at the screen's";

  // The same sprite again: it must reset zoom and pan even though the picture does not change.
  view.ShowSprite(&engraving);
  EXPECT_EQ(view.zoom(), 1);
  EXPECT_EQ(pan(), Vector2(0, 0));

  log.Clear();
  // A null sprite logs one error and leaves the previous picture in place instead of blanking it.
  view.ShowSprite(nullptr);
  EXPECT_EQ(view._picture->sprite.get(), &engraving);
  EXPECT_EQ(log.Lines(engine::LogLevel::Error), std::vector<std::string>{"UIFullscreenPicture : No picture to show on \"Picture\""});
}

}  // namespace
}  // namespace promenade
