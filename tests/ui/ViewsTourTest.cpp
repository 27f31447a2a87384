// The views fixture tour, loaded from its files and driven by taps: a menu of
// places, the content list of the chosen place and a hotspot panel, wired
// through variables and listeners only; and its content list drawn offscreen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "src/data/ContentVariable.h"
#include "src/ui/UIHotspotView.h"
#include "src/ui/UIMain.h"
#include "src/ui/UIView.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/GraphicsLibraries.h"
#include "tests/support/RenderTest.h"
#include "tests/support/TourFolder.h"
#include "tests/support/WorldTest.h"

namespace promenade {
namespace {

using Lines = std::vector<std::string>;

// The screen, the offscreen window and the picture read back share this size, so the golden image
// depends on it.
constexpr int kWidth = 640, kHeight = 480;  // the tour's reference resolution

// Fixture that opens the fixture tour and loads its start scene. Tests act through Tap and then
// read the views, the variables and the listed texts by scene path or asset id.
class ViewsTourTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    // The size is set before the scene loads, so that its first layout already uses it. The
    // problems are compared with an empty list to stop at once on a tour file that did not load
    // fully.
    engine::Screen::Of(world).SetSize(kWidth, kHeight);
    ASSERT_TRUE(store.Open(testing::TourFolder::Fixture("views")));
    store.LoadScene(store.tour().startScene);
    ASSERT_EQ(store.problems(), engine::Problems{});
    Step();
  }

  engine::GameObject& Object(const std::string& path) const {
    engine::GameObject* found = world.Find(path);
    // Find passes over inactive objects. Throwing makes gtest report the path that was missing,
    // where a null pointer would end the whole run.
    if (!found) throw std::logic_error("no active object " + path);
    return *found;
  }
  // The object must be active and carry a T, since the result is dereferenced directly.
  template <class T>
  T& Get(const std::string& path) const {
    return *Object(path).GetComponent<T>();
  }
  // The id must name an asset of type T in the store. Tests compare the address of the result, so
  // they check for the same asset and not for an equal one.
  template <class T>
  T& Asset(const std::string& id) const {
    return *store.Find<T>(id);
  }

  // A press and release on the middle of the object's rectangle, then time
  // for the transitions it starts.
  void Tap(const std::string& path) {
    // Corners 0 and 2 are opposite each other, so their mean is the middle of the rectangle. The
    // world position is used directly as the pointer position.
    auto corners = Get<engine::ui::RectTransform>(path).GetWorldCorners();
    engine::Vector2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    auto& input = engine::Input::Of(world);
    input.InjectPointerMove(middle);
    // Move, press and release each get a frame of their own, so that the event system meets them
    // one after the other.
    Step();
    input.InjectPointerDown(middle);
    Step();
    input.InjectPointerUp(middle);
    Step();
    StepSeconds(0.5f);
  }

  bool Shown(const std::string& path) const { return Get<UIView>(path).IsVisible(); }
  // What a section lists: its heading, then its entries; empty while it is off.
  Lines Section(const std::string& name) const {
    Lines lines;
    // A section that is switched off is not found, so empty lines mean that the heading is hidden
    // too, not just that there are no entries.
    engine::GameObject* section = world.Find("Canvas/ContentList/Sections/" + name);
    if (!section) return lines;
    for (const auto& child : section->children())
      lines.push_back(child->GetComponentInChildren<engine::ui::Text>()->text());
    return lines;
  }

  engine::AssetStore& store = engine::AssetStore::Of(world);
};

TEST_F(ViewsTourTest, ThePlaceChosenOnTheMenuHasItsContentsListedBySection) {
  EXPECT_TRUE(Shown("Canvas/Menu")) << "the start view";
  Tap("Canvas/Menu/Places/Chateau");
  EXPECT_FALSE(Shown("Canvas/Menu"));
  EXPECT_TRUE(Shown("Canvas/ContentList"));
  EXPECT_EQ(Asset<ContentVariable>("current-poi").Value().get(), &Asset<Content>("poi-chateau"));
  // One view, not two: the list took the place of the menu instead of opening on top of it.
  EXPECT_EQ(Get<UIMain>("UI").activeViews().size(), 1u);
  EXPECT_EQ(Section("Read"), (Lines{"À lire", "L'histoire du château, de Louis VII à Napoléon", "L'escalier en fer à cheval"}));
  EXPECT_EQ(Section("Listen"), (Lines{"À écouter", "Écouter : la galerie François Iᵉʳ"}));
  EXPECT_EQ(Section("Watch"), Lines{}) << "no video here";
  EXPECT_EQ(Section("Play"), (Lines{"À jouer", "Quiz : qui a régné ici ?"}));

  Tap("Canvas/ContentList/Sections/Read/Entry");
  EXPECT_EQ(Asset<ContentVariable>("current-content").Value().get(), &Asset<Content>("txt-histoire"));
  // Object throws for an inactive path, so reaching the check mark at all already shows that it is
  // on.
  EXPECT_TRUE(Object("Canvas/ContentList/Sections/Read/Entry/Check").activeSelf()) << "its check mark";

  Tap("Canvas/ContentList/Back");
  EXPECT_TRUE(Shown("Canvas/Menu"));
  Tap("Canvas/Menu/Places/Jardin");
  // This section was off for the place before, and must come back with its heading when a place
  // has a video.
  EXPECT_EQ(Section("Watch"), (Lines{"À regarder", "Vidéo : l'étang aux carpes"})) << "the section is needed again";
  EXPECT_EQ(Section("Read"), (Lines{"À lire", "Un jardin à l'anglaise, voulu par Napoléon Iᵉʳ"}));
  EXPECT_EQ(Section("Listen"), Lines{});
  EXPECT_EQ(Section("Play"), Lines{});

  Tap("Canvas/ContentList/Back");
  Tap("Canvas/Menu/Places/Chateau");
  // The list was filled for another place in between, so the mark has to come from the content
  // having been seen, not from an entry left over.
  EXPECT_TRUE(Object("Canvas/ContentList/Sections/Read/Entry/Check").activeSelf()) << "seen before, checked from the start";
}

TEST_F(ViewsTourTest, TheHotspotPanelSlidesUpWithItsTextGalleryAndFontSteps) {
  Tap("Canvas/Menu/Places/Chateau");
  Tap("Canvas/ContentList/Detail");
  auto& panel = Get<UIHotspotView>("Canvas/HotspotView");
  EXPECT_TRUE(panel.IsVisible());
  EXPECT_EQ(Get<engine::ui::RectTransform>("Canvas/HotspotView").anchoredPosition().y, 260) << "slid up by its height";
  EXPECT_EQ(panel._title->text(), "La Belle Cheminée");
  EXPECT_EQ(panel._text->text(), "Élevée sous Henri II, l'aile doit son nom à la cheminée monumentale de sa salle.");
  EXPECT_EQ(panel._galleryButton->alpha(), 1) << "the façade's group holds a picture";
  // The panel opens on top of the content list, which stays active below it and is alone again
  // after Close.
  EXPECT_EQ(Get<UIMain>("UI").activeViews().size(), 2u);

  Tap("Canvas/HotspotView/Bigger");
  Tap("Canvas/HotspotView/Bigger");
  // Two taps up give 42 and one tap down gives 38, so that step is 4.
  EXPECT_EQ(panel._text->fontSize(), 42);
  Tap("Canvas/HotspotView/Smaller");
  EXPECT_EQ(panel._text->fontSize(), 38);

  Tap("Canvas/HotspotView/Close");
  EXPECT_FALSE(panel.IsVisible());
  EXPECT_EQ(Get<engine::ui::RectTransform>("Canvas/HotspotView").anchoredPosition().y, 0);
  EXPECT_TRUE(Shown("Canvas/ContentList"));
  EXPECT_EQ(Get<UIMain>("UI").activeViews().size(), 1u);
}

// Adds real drawing to the tour fixture. The window is opened once for the suite, while each test
// gets its own renderers on its own world.
class ViewsTourPictureTest : public ViewsTourTest {
 protected:
  static void SetUpTestSuite() {
    promenade::testing::OpenOffscreenWindow("Promenade views tests", kWidth, kHeight, window, unavailable);
  }
  // Closes the window when the suite ends instead of leaving it to the destruction of statics at
  // exit.
  static void TearDownTestSuite() { window.reset(); }

  void SetUp() override {
    // The skip returns from SetUp, so no tour is loaded. TearDown still runs, and resetting the
    // empty pointers does nothing.
    if (!window) GTEST_SKIP() << "Offscreen OpenGL ES is not available here: " << unavailable;
    renderer = std::make_unique<engine::Renderer>(world, *window);
    ui = std::make_unique<engine::ui::UIRenderer>(world, *renderer);
    // The tour is loaded last, once both renderers exist for this world.
    ViewsTourTest::SetUp();
  }
  void TearDown() override {
    // The UI renderer was built on the renderer, so it goes first; both go before the world that
    // they refer to.
    ui.reset();
    renderer.reset();
  }

  static inline std::unique_ptr<engine::Window> window;
  static inline std::string unavailable;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::ui::UIRenderer> ui;
};

TEST_F(ViewsTourPictureTest, TheContentListShowsItsAccentedTitlesLegibly) {
  Tap("Canvas/Menu/Places/Chateau");
  // Tap has already waited half a second for the transition, so the frame shows the list at rest.
  renderer->DrawFrame();
  engine::Image picture = renderer->ReadPixels(0, 0, kWidth, kHeight);
  EXPECT_TRUE(testing::MatchesGolden(picture, std::filesystem::path(PROMENADE_SOURCE_DIR) / "tests/fixtures/ui/views-content-list.png"));
}

}  // namespace
}  // namespace promenade
