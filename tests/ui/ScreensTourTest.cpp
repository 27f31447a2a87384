// The screens fixture tour, opened from its files and driven by the pointer:
// the audio guide plays and steps through its three tracks, the gallery
// snaps to one of its five pictures, the quiz is answered and unlocks the
// puzzle, the puzzle is finished and the tour's progression with it. Its
// scenario draws each screen offscreen, kept as golden pictures; each screen
// template opens on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Screen.h"
#include "engine/scenario/ScenarioRunner.h"
#include "engine/scenario/ScenarioScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/data/ContentVariable.h"
#include "src/data/FloatVariable.h"
#include "src/ui/AudioMaster.h"
#include "src/ui/UIAudioPlayerView.h"
#include "src/ui/UICarouselView.h"
#include "src/ui/UIDragAndDropView.h"
#include "src/ui/UIQuizView.h"
#include "src/ui/UIView.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/GraphicsLibraries.h"
#include "tests/support/TempDir.h"
#include "tests/support/TourFolder.h"
#include "tests/support/WorldTest.h"

namespace promenade {
namespace {

using Lines = std::vector<std::string>;
using Audience = Content::Audience;

constexpr int kWidth = 1280, kHeight = 720;  // the tour's reference resolution

// The tests act as a visitor would, through injected pointer events at points computed from the
// laid out screen, and read the result from the views, the assets and the log. No window is needed
// for that.
class ScreensTourTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    // The size is set before the scene loads, so that the layout and the injected pointer
    // positions share the same 1280 by 720 space.
    engine::Screen::Of(world).SetSize(kWidth, kHeight);
    world.State<engine::AudioSettings>().output = engine::AudioOutput::Silent;
    ASSERT_TRUE(store.Open(testing::TourFolder::Fixture("screens")));
    store.LoadScene(store.tour().startScene);
    // A problem in the tour's files ends the test here, since a fatal failure in SetUp keeps the
    // body from running, instead of surfacing later as an object that can't be found.
    ASSERT_EQ(store.problems(), engine::Problems{});
    Step();
  }

  // Inactive objects too, below an active top object.
  engine::GameObject& Object(const std::string& path) const {
    // The path is cut at its first slash: "Canvas/Menu/Audio" looks up "Canvas" in the world, then
    // "Menu/Audio" below its transform. A path without a slash is the top object itself.
    const auto slash = path.find('/');
    engine::GameObject* top = world.Find(path.substr(0, slash));
    engine::Transform* found =
        !top ? nullptr : slash == std::string::npos ? &top->transform() : top->transform().Find(path.substr(slash + 1));
    // Throwing names the bad path in the test's failure, where returning a reference through a
    // null pointer would be undefined behaviour.
    if (!found) throw std::logic_error("no object " + path);
    return found->gameObject();
  }
  template <class T>
  T& Get(const std::string& path) const {
    // The component must be there: the result is dereferenced without a check, so callers that
    // aren't sure of it go through Object and test the pointer.
    return *Object(path).GetComponent<T>();
  }
  template <class T>
  T& Asset(const std::string& id) const {
    return *store.Find<T>(id);
  }

  engine::Vector2 Centre(const std::string& path) const {
    // Corners 0 and 2 face each other across the rectangle, so their midpoint is its centre
    // wherever the pivot lies. Corners at (100, 200) and (300, 260) give (200, 230).
    auto corners = Get<engine::ui::RectTransform>(path).GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  void Pointer(engine::Vector2 at, int pressed) {  // pressed: 1 down, -1 up, 0 a move
    // Each call moves the pointer first, adds at most one press or release, and then runs one
    // frame. A press and its release thus need two calls and fall in different frames.
    auto& input = engine::Input::Of(world);
    input.InjectPointerMove(at);
    if (pressed > 0) input.InjectPointerDown(at);
    if (pressed < 0) input.InjectPointerUp(at);
    Step();
  }
  // A press and release on the point, then time for the transitions it starts.
  void TapAt(engine::Vector2 at) {
    Pointer(at, 0);
    Pointer(at, 1);
    Pointer(at, -1);
    // This half second is part of the test's clock: anything a tap starts, such as a playing
    // track, has already run that long when Tap returns.
    StepSeconds(0.5f);
  }
  void Tap(const std::string& path) { TapAt(Centre(path)); }
  // Takes the picture a little off its centre, past the drag threshold, and
  // lets go of it where that grip puts the picture on its target.
  void DragOnto(const std::string& piece, const std::string& target) {
    const engine::Vector2 grip{12, 0};
    const engine::Vector2 from = Centre(piece);
    Pointer(from, 1);
    Pointer(from + grip, 0);
    // The pointer stays 12 to the right of the picture's centre for the whole drag. For a target
    // centred on x = 600 it is let go at 612, which leaves the picture at 600. The move and the
    // release use the same point, so nothing shifts in the last frame.
    Pointer(Centre(target) + grip, 0);
    Pointer(Centre(target) + grip, -1);
  }

  bool Shown(const std::string& path) const { return Get<UIView>(path).IsVisible(); }
  std::string TextOf(const std::string& path) const { return Get<engine::ui::Text>(path).text(); }

  engine::AssetStore& store = engine::AssetStore::Of(world);
};

TEST_F(ScreensTourTest, TheAudioGuidePlaysItsThreeTracksInGroupOrder) {
  Tap("Canvas/Menu/Audio");
  ASSERT_TRUE(Shown("Canvas/AudioPlayer"));
  auto& player = Get<UIAudioPlayerView>("Canvas/AudioPlayer");
  EXPECT_EQ(TextOf("Canvas/AudioPlayer/TrackName"), "Le beffroi (1/3)");
  EXPECT_FLOAT_EQ(Get<engine::ui::Slider>("Canvas/AudioPlayer/Seek").maxValue(), 2.0f) << "the clip's length";
  EXPECT_FALSE(Object("Canvas/AudioPlayer/Controls/Previous").GetComponent<engine::ui::Button>()->interactable());

  Tap("Canvas/AudioPlayer/Controls/Play");
  EXPECT_FALSE(Object("Canvas/AudioPlayer/Controls/Play").activeSelf());
  EXPECT_TRUE(Object("Canvas/AudioPlayer/Controls/Pause").activeSelf());
  EXPECT_TRUE(Get<engine::AudioSource>("Audio").isPlaying());
  StepSeconds(0.5f);
  // The tap's own half second and the one above add up to 1, still short of the clip's end at 2.
  // Two frames of slack allow for the frames in which the tap is handled.
  EXPECT_NEAR(Asset<FloatVariable>("audio-time").Value(), 1.0f, 2 * kFrame) << "half a second of the tap, then this";

  Tap("Canvas/AudioPlayer/Controls/Next");
  EXPECT_EQ(TextOf("Canvas/AudioPlayer/TrackName"), "La halle (2/3)");
  // The label, the shared variable and the clip being played must all move to the new track
  // together, so each is checked after the same tap.
  EXPECT_EQ(Asset<ContentVariable>("current-audio").Value().get(), &Asset<Content>("audio-halle"));
  EXPECT_EQ(Get<AudioMaster>("Audio").currentClip().get(), Asset<Content>("audio-halle").AttachedAsset().get());
  Tap("Canvas/AudioPlayer/Controls/Next");
  EXPECT_EQ(TextOf("Canvas/AudioPlayer/TrackName"), "Le pont (3/3)");
  EXPECT_FALSE(Object("Canvas/AudioPlayer/Controls/Next").GetComponent<engine::ui::Button>()->interactable());
  // The index counts from 0 while the label counts from 1, so the third track is 2 here and "3/3"
  // on screen.
  EXPECT_EQ(player.currentIndex(), 2);

  Tap("Canvas/AudioPlayer/Back");
  EXPECT_TRUE(Shown("Canvas/Menu"));
  EXPECT_FALSE(Get<engine::AudioSource>("Audio").isPlaying()) << "leaving the guide pauses it";
  EXPECT_EQ(log.Lines(engine::LogLevel::Error), Lines{});
}

TEST_F(ScreensTourTest, TheGallerySnapsToOneOfItsFivePictures) {
  Tap("Canvas/Menu/Gallery");
  ASSERT_TRUE(Shown("Canvas/Gallery"));
  auto& pages = Get<engine::ui::RectTransform>("Canvas/Gallery/Viewport/Pages");
  Lines names;
  // The names are read in the order of the children, which is the order of the pages from left to
  // right.
  for (int i = 0; i < pages.childCount(); ++i) names.push_back(pages.GetChild(i).gameObject().name());
  EXPECT_EQ(names, (Lines{"img-1", "img-2", "img-3", "img-4", "img-5"}));
  EXPECT_EQ(TextOf("Canvas/Gallery/Viewport/Pages/img-2/Caption"), "La halle un jour de marché");
  EXPECT_EQ(Get<engine::ui::CanvasGroup>("Canvas/Gallery/Left").alpha(), 0);

  // A flick of two thirds of a page to the left, then time to glide and snap.
  for (float x : {1000.0f, 980.0f, 800.0f, 600.0f, 420.0f}) Pointer({x, 360}, x == 1000.0f ? 1 : 0);
  // The release is a frame of its own at the last point of the drag, so it ends the gesture
  // without adding any movement.
  Pointer({420, 360}, -1);
  StepSeconds(2);
  const float position = Get<engine::ui::ScrollRect>("Canvas/Gallery").horizontalNormalizedPosition();
  // Five pictures leave four gaps, so the pages rest at 0, 0.25, 0.5, 0.75 and 1. Being past 0.2
  // and on a page means that the flick reached at least the second picture.
  EXPECT_GT(position, 0.2f);
  // Divided by the gap, a resting position gives a whole number: 0.5 gives 2, while 0.3 would give
  // 1.2 and fail by 0.2.
  EXPECT_NEAR(position / 0.25f, std::round(position / 0.25f), 1e-3f) << position << " is not on a page";
  EXPECT_EQ(Get<engine::ui::CanvasGroup>("Canvas/Gallery/Left").alpha(), 1);
  // The test doesn't fix how far the flick carries, so the right arrow is judged from where the
  // gallery landed: shown at 0.75, hidden at 1.
  EXPECT_EQ(Get<engine::ui::CanvasGroup>("Canvas/Gallery/Right").alpha(), position < 0.95f ? 1 : 0);
}

TEST_F(ScreensTourTest, AChildPlaysTheQuizThenThePuzzleAndFinishesTheTour) {
  // The scene is already loaded and its menu on screen, so the buttons follow the new audience
  // only when the progression runs again. That is why the test goes to the gallery and back first.
  Content::SetCurrentAudience(Audience::CHILD);
  Tap("Canvas/Menu/Gallery");
  Tap("Canvas/Gallery/Back");  // the menu shown again runs the progression
  auto usable = [this](const std::string& button) { return Get<engine::ui::Button>("Canvas/Menu/" + button).interactable(); };
  EXPECT_TRUE(usable("Quiz"));
  EXPECT_FALSE(usable("Puzzle")) << "locked until the quiz is played";

  Tap("Canvas/Menu/Quiz");
  ASSERT_TRUE(Shown("Canvas/Quiz"));
  EXPECT_EQ(TextOf("Canvas/Quiz/Question"), "Quand le beffroi a-t-il sonné pour la première fois ?");
  auto& answers = Get<engine::ui::RectTransform>("Canvas/Quiz/Answers");
  // The count is asserted because the loops and the lambda below reach the answers by index.
  ASSERT_EQ(answers.childCount(), 3);
  Lines labels;
  for (int i = 0; i < 3; ++i)
    labels.push_back(answers.GetChild(i).gameObject().GetComponentInChildren<engine::ui::Text>()->text());
  EXPECT_EQ(labels, (Lines{"En 1120", "En 1390", "En 1789"}));
  // The answers are addressed by their place in the row rather than by a path, so this repeats the
  // midpoint calculation of Centre on a child.
  auto answerCentre = [&answers](int i) {
    auto corners = answers.GetChild(i).gameObject().GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    return engine::Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  };
  TapAt(answerCentre(1));
  EXPECT_EQ(TextOf("Canvas/Quiz/Feedback"), "Oui ! La cloche sonne depuis 1390.");
  // One colour for each answer in display order: the right one, at index 1, turns green and the
  // two others red. All three buttons are also switched off, so the question can't be answered
  // twice.
  const engine::Color colours[] = {engine::Color::red(), engine::Color::green(), engine::Color::red()};
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& answer = answers.GetChild(i).gameObject();
    EXPECT_EQ(answer.GetComponent<engine::ui::Image>()->color(), colours[i]) << labels[i];
    EXPECT_FALSE(answer.GetComponent<engine::ui::Button>()->interactable()) << labels[i];
  }
  // The quiz clears this flag while its own screen is still open. The menu's buttons change only
  // once Back shows the menu and the progression reads the flag.
  EXPECT_FALSE(Asset<Content>("game-quiz").locked);
  Tap("Canvas/Quiz/Back");
  EXPECT_TRUE(usable("Puzzle")) << "the quiz played unlocks the next step";
  EXPECT_FALSE(Object("Canvas/Menu/Done").activeSelf());

  Tap("Canvas/Menu/Puzzle");
  ASSERT_TRUE(Shown("Canvas/Puzzle"));
  // The order matters for the feedback checked after the loop: the square is dropped last, so the
  // text must speak of the square.
  const Lines pieces = {"Disc", "Triangle", "Square"};
  for (const std::string& piece : pieces) {
    // Checked before every drop, this shows that neither one nor two placed pieces complete the
    // puzzle; only the third does.
    EXPECT_FALSE(Object("Canvas/Puzzle/Done").activeSelf()) << "before the " << piece;
    DragOnto("Canvas/Puzzle/Pieces/" + piece, "Canvas/Puzzle/Targets/" + piece);
  }
  EXPECT_EQ(TextOf("Canvas/Puzzle/Feedback"), "Le carré est à sa place.");
  EXPECT_TRUE(Object("Canvas/Puzzle/Done").activeSelf());
  EXPECT_FALSE(Asset<Content>("game-puzzle").locked);
  Tap("Canvas/Puzzle/Back");
  EXPECT_TRUE(Object("Canvas/Menu/Done").activeSelf()) << "both steps played: the tour is finished";
  EXPECT_EQ(log.Lines(engine::LogLevel::Error), Lines{});
}

TEST_F(ScreensTourTest, EachScreenTemplateOpensOnItsOwn) {
  struct Case {
    std::string file;
    // The cases return the pointer GetComponent gives them, and std::function turns it into a
    // bool: null, for a missing view, becomes false.
    std::function<bool(const engine::GameObject&)> holdsItsView;
  };
  const std::vector<Case> cases = {
      {"prefabs/audio-player.json", [](const auto& root) { return root.template GetComponent<UIAudioPlayerView>(); }},
      {"prefabs/gallery.json", [](const auto& root) { return root.template GetComponent<UICarouselView>(); }},
      {"prefabs/quiz.json", [](const auto& root) { return root.template GetComponent<UIQuizView>(); }},
      {"prefabs/puzzle.json", [](const auto& root) { return root.template GetComponent<UIDragAndDropView>(); }},
  };
  for (const Case& c : cases) {
    engine::GameObject* root = store.Prefab(c.file);
    ASSERT_NE(root, nullptr) << c.file;
    EXPECT_TRUE(c.holdsItsView(*root)) << c.file;
  }
  // Checked once after the loop, so that a problem met while opening any of the four templates
  // fails the test.
  EXPECT_EQ(store.problems(), engine::Problems{});
}

// The tour's scenario, played offscreen as `promenade scenario` plays it; its
// screenshots are kept as golden pictures.
class ScreensScenarioTest : public testing::WorldTest {
 protected:
  // The window is opened once for the whole suite. If that fails, window stays null and
  // unavailable holds the reason, which SetUp then gives when it skips the test instead of failing
  // it.
  static void SetUpTestSuite() {
    testing::OpenOffscreenWindow("Promenade screens tests", kWidth, kHeight, window, unavailable);
  }
  static void TearDownTestSuite() { window.reset(); }
  void SetUp() override {
    if (!window) GTEST_SKIP() << "Offscreen OpenGL ES is not available here: " << unavailable;
  }

  // Static because gtest builds a new fixture object for every test, while the window has to
  // outlive them until TearDownTestSuite releases it.
  static inline std::unique_ptr<engine::Window> window;
  static inline std::string unavailable;
};

TEST_F(ScreensScenarioTest, EveryScreenLooksAsKept) {
  testing::TempDir shots;
  std::ostringstream out;
  world.State<engine::AudioSettings>().output = engine::AudioOutput::Silent;
  // What the runner writes is gathered in out and shown only if the scenario fails.
  engine::ScenarioRunner runner(world, *window, {.outputFolder = shots.path(), .out = &out});
  const std::filesystem::path tour = testing::TourFolder::Fixture("screens");
  ASSERT_EQ(runner.Open(tour), std::nullopt);
  engine::ScenarioResult result = runner.Run(engine::ScenarioScript::Load(tour / "scenarios/screens.json"));
  // A failed scenario doesn't end the test, so the pictures are still compared and each screen
  // that differs is named.
  EXPECT_TRUE(result.passed()) << out.str();
  const std::filesystem::path golden = std::filesystem::path(PROMENADE_SOURCE_DIR) / "tests/fixtures/ui";
  for (const char* screen : {"menu", "audio-guide", "gallery", "quiz", "puzzle"}) {
    // The scenario's screenshots and the kept pictures share their file names: "menu" compares
    // screens-menu.png from the temporary folder with the one in the fixtures.
    const std::string file = std::string("screens-") + screen + ".png";
    EXPECT_TRUE(testing::MatchesGolden(engine::LoadImageFile(shots.path() / file), golden / file)) << screen;
  }
}

}  // namespace
}  // namespace promenade
