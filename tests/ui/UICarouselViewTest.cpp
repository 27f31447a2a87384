// The image carousel: one page per image of the group, arrows that hint at
// more pages, and a snap to the nearest page once the scroll view is left
// slow enough, stopped by a new touch.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/data/ContentGroupVariable.h"
#include "src/data/Media.h"
#include "src/ui/UICarouselView.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

using testing::ViewTest;
using Lines = std::vector<std::string>;

// The carousel is put together by hand: a horizontal scroll view, its row of pages, a page
// template and two arrows. The tests move the scroll position or call the view's handlers
// directly, without a pointer.
class UICarouselViewTest : public ViewTest {
 protected:
  UICarouselViewTest() {
    engine::GameObject& object = Stretched("Gallery", *canvasRect).gameObject();
    object.AddComponent<engine::ui::CanvasGroup>();
    scroll = &object.AddComponent<engine::ui::ScrollRect>();
    scroll->vertical = false;
    scroll->content = &Pages(object);
    view = &object.AddComponent<UICarouselView>();
    // Through this call, bound by name, the view hears of each scroll change. The tests that only
    // set a scroll position rely on it to start a snap.
    scroll->onValueChanged.AddPersistentCall(*view, "OnScrollRectChanged");
    view->_currentContentGroupVariable = &currentGroup;
    view->_imagePrefab = &PageTemplate("Page", true, true, true);
    view->_leftArrow = &Arrow("Left", 30);
    view->_rightArrow = &Arrow("Right", 770);
  }

  // The scroll view's content: pages in a row, as wide as they are together.
  engine::ui::RectTransform& Pages(engine::GameObject& gallery) {
    engine::ui::RectTransform& pages = Rect("Pages", {0, 300}, {0, 600}, &gallery.transform());
    // With the pivot on its left edge the row grows to the right as pages are added, so the first
    // page keeps its place.
    pages.SetPivot({0, 0.5f});
    auto& row = pages.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    // The pages keep their own minimum width instead of sharing out spare room, and the fitter
    // below makes the row as wide as their sum: three pages of 800 give 2400.
    row.childForceExpandWidth = false;
    pages.gameObject().AddComponent<engine::ui::ContentSizeFitter>().horizontalFit =
        engine::ui::ContentSizeFitter::FitMode::MinSize;
    return pages;
  }
  engine::GameObject& PageTemplate(const std::string& name, bool image, bool label, bool layout) {
    engine::GameObject& root = Rect(name, {0, 0}, {100, 100}, &templates->transform()).gameObject();
    if (layout) root.AddComponent<engine::ui::LayoutElement>();
    engine::GameObject& picture = Rect("Picture", {50, 60}, {100, 80}, &root.transform()).gameObject();
    if (image) picture.AddComponent<engine::ui::Image>();
    if (label) Rect("Title", {50, 10}, {100, 20}, &root.transform()).gameObject().AddComponent<engine::ui::Text>();
    return root;
  }
  engine::ui::CanvasGroup& Arrow(const std::string& name, float x) {
    auto& arrow = Graphic(name, {x, 300}, {40, 40}).gameObject().AddComponent<engine::ui::CanvasGroup>();
    // Half opaque is neither hidden nor shown, so an alpha of 0 or 1 found later was set by the
    // view.
    arrow.SetAlpha(0.5f);
    return arrow;
  }

  Content& ImageContent(const std::string& id, bool withSprite = true) {
    Content& content = MakeContent(id, Type::IMAGE, "Gravure " + id);
    // A deque keeps its elements in place when it grows at the end, so the addresses handed out
    // here stay valid as more images are made. A vector could move them.
    if (withSprite) content.SetAttachedAsset(&sprites.emplace_back(engine::Image(1, 1, 4)));
    return content;
  }
  void Populate(std::vector<Content*> members) {
    currentGroup.SetValue(&MakeGroup(members));
    // A frame runs before and after Populate and the layout comes last, so that the positions a
    // test then sets or reads are measured on the new pages.
    Step();
    view->Populate();
    Step();
    LayOut();
  }
  void PopulateImages(int count) {
    std::vector<Content*> members;
    for (int i = 0; i < count; ++i) members.push_back(&ImageContent("img" + std::to_string(i)));
    Populate(members);
  }
  std::vector<engine::GameObject*> PageObjects() const {
    std::vector<engine::GameObject*> pages;
    for (int i = 0; i < scroll->content->childCount(); ++i) pages.push_back(&scroll->content->GetChild(i).gameObject());
    return pages;
  }
  // The snap is a tween registered on the scroll view, so any other tween on that object would
  // count as one too.
  bool snapping() { return engine::TweenEngine::Of(world).IsTweening(*scroll); }
  float position() const { return scroll->horizontalNormalizedPosition(); }
  // Only the view's handlers are called and the scroll view itself is not dragged, so the tests
  // set the position and speed that a real drag would have produced.
  void DragEvent(bool begin) {
    engine::ui::PointerEventData pointer;
    if (begin) {
      view->OnBeginDrag(pointer);
    } else {
      view->OnEndDrag(pointer);
    }
  }

  ContentGroupVariable currentGroup;
  std::deque<Sprite> sprites;
  engine::ui::ScrollRect* scroll = nullptr;
  UICarouselView* view = nullptr;
};

TEST_F(UICarouselViewTest, BuildsAViewportWidePageForEveryImageOfTheGroup) {
  // The text is left out, so three of the four members become pages, half the range apart. A
  // braced list is evaluated from left to right, which gives "pont" the first sprite and "quai"
  // the second, as the loop below expects.
  Populate({&ImageContent("pont"), &MakeContent("histoire", Type::TEXT), &ImageContent("quai"),
            &ImageContent("gravure", false)});
  EXPECT_EQ(log.Lines(engine::LogLevel::Error), Lines{"CarouselView : gravure doesn't have a Sprite attached"});
  EXPECT_EQ(view->imageAmount(), 3) << "a page without its sprite still counts";
  EXPECT_FLOAT_EQ(view->imageOffset(), 0.5f);
  std::vector<engine::GameObject*> pages = PageObjects();
  ASSERT_EQ(pages.size(), 3u);
  const char* ids[] = {"pont", "quai", "gravure"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pages[i]->name(), ids[i]);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(pages[i]->GetComponentInChildren<engine::ui::Image>()->sprite.get(), &sprites[i]);
    EXPECT_EQ(pages[i]->GetComponentInChildren<engine::ui::Text>()->text(), "Gravure " + std::string(ids[i]));
    auto* layout = pages[i]->GetComponent<engine::ui::LayoutElement>();
    EXPECT_EQ(layout->minWidth(), 800);
    EXPECT_EQ(layout->minHeight(), 600);
  }
  EXPECT_EQ(pages[2]->GetComponentInChildren<engine::ui::Image>()->sprite.get(), nullptr);
}

TEST_F(UICarouselViewTest, PopulateStartsAgainAtTheFirstPageWithTheArrowsHidden) {
  PopulateImages(5);
  // The carousel is first left at its last page, so that the position of 0 found after the next
  // Populate comes from the view and not from a fresh start.
  scroll->SetHorizontalNormalizedPosition(1);
  StepSeconds(1);
  Populate({&ImageContent("seule"), &MakeContent("texte", Type::TEXT)});
  EXPECT_EQ(PageObjects().size(), 1u);
  EXPECT_EQ(position(), 0);
  EXPECT_EQ(view->_leftArrow->alpha(), 0);
  EXPECT_EQ(view->_rightArrow->alpha(), 0);

  Populate({&MakeContent("texte", Type::TEXT)});
  EXPECT_EQ(view->imageAmount(), 0);
  EXPECT_TRUE(PageObjects().empty());
  PopulateImages(2);
  // Populate is called directly here because the fixture's helper would put a new group in the
  // variable.
  currentGroup.SetValue(nullptr);
  view->Populate();
  Step();
  EXPECT_TRUE(PageObjects().empty()) << "no group empties the carousel";
}

struct SnapCase {
  float released;
  float page;
};

class UICarouselViewSnapTest : public UICarouselViewTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(UICarouselViewSnapTest, FiveImagesSnapToTheNearestPageTheEvenOneOnATie) {
  PopulateImages(5);
  EXPECT_FLOAT_EQ(view->imageOffset(), 0.25f);
  scroll->SetHorizontalNormalizedPosition(GetParam().released);
  // Setting the position is enough to start the snap, since no drag is under way and the scroll
  // view has no speed.
  EXPECT_TRUE(snapping());
  StepSeconds(0.6f);
  EXPECT_NEAR(position(), GetParam().page, 1e-4f);
  StepSeconds(1);
  EXPECT_NEAR(position(), GetParam().page, 1e-4f) << "and rests there";
}

// With pages 0.25 apart, 0.6 is 2.4 pages along and 0.62 is 2.48, both nearest to page 2 at 0.5,
// while 0.63 is 2.52 and goes to page 3 at 0.75. The tie, 0.375, is exactly 1.5 and goes to the
// even page 2.
INSTANTIATE_TEST_SUITE_P(Positions, UICarouselViewSnapTest,
                         ::testing::Values(SnapCase{0.6f, 0.5f}, SnapCase{0.62f, 0.5f}, SnapCase{0.63f, 0.75f},
                                           SnapCase{0.375f, 0.5f}));

TEST_F(UICarouselViewTest, SnapsOnlyOnceReleasedAndSlowAndATouchStopsTheSnapWhereItIs) {
  PopulateImages(5);
  DragEvent(true);
  scroll->SetHorizontalNormalizedPosition(0.6f);
  EXPECT_FALSE(snapping()) << "not while dragging";
  // The speed must be set before the drag ends, so that the release already finds the view moving
  // too fast to snap.
  scroll->SetVelocity({-2000, 0});  // released while moving fast: a fling
  DragEvent(false);
  Step();
  EXPECT_FALSE(snapping()) << "a fling coasts first";
  scroll->SetVelocity({-100, 0});
  Step();
  ASSERT_TRUE(snapping());
  // Five frames leave the glide on its way, so that stopping where it is can be told from having
  // arrived.
  Step(5);
  const float stopped = position();
  DragEvent(true);
  EXPECT_FALSE(snapping());
  Step(10);
  EXPECT_NEAR(position(), stopped, 1e-4f) << "stopped where it was, not at its end";
}

TEST_F(UICarouselViewTest, ASlowDragSettlesOnTheNearestPage) {
  PopulateImages(5);
  DragEvent(true);
  // 0.4 is 1.6 pages along, so the nearest page is the third, at 0.5. With no speed left nothing
  // scrolls after the release, so the end of the drag has to start the glide itself.
  scroll->SetHorizontalNormalizedPosition(0.4f);  // dragged slowly most of the way to the third page
  scroll->SetVelocity({0, 0});
  Step();
  DragEvent(false);
  StepSeconds(1);
  EXPECT_NEAR(position(), 0.5f, 1e-4f) << "released without speed, it does not stay between two pages";
}

TEST_F(UICarouselViewTest, TheArrowsShowFromTheStartTurnThePagesAndThePagesAreCounted) {
  view->_pageCountText = &Graphic("Count", {400, 50}, {100, 40}).gameObject().AddComponent<engine::ui::Text>();
  PopulateImages(3);
  EXPECT_EQ(view->_leftArrow->alpha(), 0);
  EXPECT_EQ(view->_rightArrow->alpha(), 1) << "there is a next page before any move";
  EXPECT_EQ(view->_pageCountText->text(), "1 / 3");
  struct Click {
    bool next;
    float position;
    const char* count;
    float left, right;
  };
  // Three pages rest at 0, 0.5 and 1. Each row starts from where the one before ended, so the
  // order matters: the third click asks for a page past the end and must change neither the
  // position nor the count.
  const Click clicks[] = {{true, 0.5f, "2 / 3", 1, 1},
                          {true, 1, "3 / 3", 1, 0},
                          {true, 1, "3 / 3", 1, 0},  // at the end it stays
                          {false, 0.5f, "2 / 3", 1, 1},
                          {false, 0, "1 / 3", 0, 1}};
  for (const Click& click : clicks) {
    click.next ? view->NextPage() : view->PreviousPage();
    StepSeconds(1);
    EXPECT_NEAR(position(), click.position, 1e-4f);
    EXPECT_EQ(view->_pageCountText->text(), click.count);
    EXPECT_EQ(view->_leftArrow->alpha(), click.left);
    EXPECT_EQ(view->_rightArrow->alpha(), click.right);
  }
  // From the first page the two clicks must end on the third. The second one has to count from the
  // page the glide is heading for: a frame in, the position is still nearest to page 0 and would
  // lead only to 0.5.
  view->NextPage();
  Step();
  view->NextPage();  // a second click while the first glide runs goes one page further
  StepSeconds(1);
  EXPECT_NEAR(position(), 1, 1e-4f);
}

TEST_F(UICarouselViewTest, OneImageNeverSnapsAndShowsNoArrow) {
  PopulateImages(1);
  // Pages lie 1 / (count - 1) apart, which has no value for a single image, so that case must be
  // handled before any rounding to a page.
  view->OnScrollRectChanged({0.5f, 0});
  EXPECT_FALSE(snapping());
  EXPECT_EQ(view->_leftArrow->alpha(), 0);
  EXPECT_EQ(view->_rightArrow->alpha(), 0);
}

struct ArrowCase {
  float position;
  float left, right;
};

class UICarouselViewArrowTest : public UICarouselViewTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(UICarouselViewArrowTest, TwoImagesShowTheArrowsTowardsTheHiddenPage) {
  PopulateImages(2);
  // The handler is given the position directly and the scroll view stays where it is, so the
  // arrows are judged on the argument alone.
  view->OnScrollRectChanged({GetParam().position, 0});
  EXPECT_EQ(view->_leftArrow->alpha(), GetParam().left);
  EXPECT_EQ(view->_rightArrow->alpha(), GetParam().right);
}

// The limits themselves count as being on the page: the left arrow is still hidden at 0.05 and
// shows at 0.06, and the right one shows at 0.94 and is hidden at 0.95.
INSTANTIATE_TEST_SUITE_P(Positions, UICarouselViewArrowTest,
                         ::testing::Values(ArrowCase{0.05f, 0, 1}, ArrowCase{0.06f, 1, 1}, ArrowCase{0.94f, 1, 1},
                                           ArrowCase{0.95f, 1, 0}));

struct TemplateCase {
  bool image, label, layout;
  std::string message;
};
// By its message: gtest's default would print the bytes, padding and pointers included.
void PrintTo(const TemplateCase& test, std::ostream* out) { *out << test.message; }

class UICarouselViewTemplateTest : public UICarouselViewTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(UICarouselViewTemplateTest, TheFirstMissingPartOfThePageTemplateIsReported) {
  const TemplateCase& c = GetParam();
  // The template is replaced before the first frame, when the view checks its parts.
  view->_imagePrefab = &PageTemplate("Vignette", c.image, c.label, c.layout);
  Step();
  EXPECT_EQ(log.Lines(engine::LogLevel::Error), c.message.empty() ? Lines{} : Lines{c.message});
}

// The parts are checked in the order image, text, layout, and only the first one missing is named:
// the first template lacks all three, yet a single line about the image is expected. An empty
// message stands for a complete template and no error.
INSTANTIATE_TEST_SUITE_P(
    Parts, UICarouselViewTemplateTest,
    ::testing::Values(TemplateCase{false, false, false, "Vignette prefab must provide an Image component"},
                      TemplateCase{true, false, false, "Vignette prefab must provide a Text component"},
                      TemplateCase{true, true, false, "Vignette prefab must provide a LayoutElement component"},
                      TemplateCase{true, true, true, ""}));

}  // namespace
}  // namespace promenade
