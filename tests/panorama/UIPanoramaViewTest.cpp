/*
 * Checks how a panorama view reacts when the current POI changes: the title and number it writes,
 * whether it offers the blend slider, the labels at the slider's ends and the errors it logs.
 * SetUp wires one view to shared variables and labels before its first frame. Load then puts a POI
 * in the variable, asks the view to load from it and lets a second pass, after which the tests
 * read the labels, the slider and the log.
 */
#include "src/panorama/UIPanoramaView.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "src/data/ContentVariable.h"
#include "src/data/FloatVariable.h"
#include "src/data/Panorama.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

using Lines = std::vector<std::string>;

class UIPanoramaViewTest : public testing::ViewTest {
 protected:
  void SetUp() override {
    currentPOI.SetName("current-poi");
    view = &HiddenView<UIPanoramaView>("PanoramaView");
    slider = &HiddenView<UIView>("Slider");
    // The variables go in before Step, because a view without them logs errors in its first frame
    // and the tests compare the whole error list.
    view->_currentPOIVariable = &currentPOI;
    view->_currentPanoramaBlendVariable = &blend;
    view->_slider = slider;
    view->_poiNameText = &Rect("Name", {100, 580}, {200, 40}).gameObject().AddComponent<engine::ui::Text>();
    view->_poiIndexText = &Rect("Index", {20, 580}, {40, 40}).gameObject().AddComponent<engine::ui::Text>();
    Step();
  }

  // A null panorama leaves the POI without a default asset, which is how a test makes the load
  // fail.
  Content& POI(const std::string& title, int index, Panorama* panorama) {
    Content& poi = MakeContent(title, Type::POI, title);
    poi.index = index;
    if (panorama) poi._localizedAsset.SetDefault(panorama);
    return poi;
  }
  // A blend gets two face sets, the fewest that have a different first and last; otherwise there
  // is one. The kind keeps its default, so a test that needs another sets it on the returned
  // reference.
  Panorama& MakePanorama(bool canBlend) {
    Panorama& made = panoramas.emplace_back();
    made.faces.resize(canBlend ? 2 : 1);
    made.canBlend = canBlend;
    return made;
  }
  void Load(Content& poi) {
    currentPOI.SetValue(&poi);
    view->LoadPanoramaFromPOI();
    StepSeconds(1);
  }
  Lines Errors() const { return log.Lines(engine::LogLevel::Error); }

  ContentVariable currentPOI;
  FloatVariable blend;
  // A deque, because emplace_back leaves its existing elements in place: the references handed out
  // and the pointers given to POIs stay valid as more are made.
  std::deque<Panorama> panoramas;
  UIPanoramaView* view = nullptr;
  UIView* slider = nullptr;
};

TEST_F(UIPanoramaViewTest, WritesTheTitleAndNumberAndOffersTheSliderOnlyForABlend) {
  const struct {
    const char* title;
    int index;
    bool canBlend;
    const char* indexText;
  } cases[] = {{"Le pont", 7, true, "7"}, {"La halle", 12, false, "12"}, {"Le lavoir", 0, true, "0"},
               {"La tour", -3, false, "-3"}};
  // The same view takes the four POIs in turn, so the slider has to go away after a blend and come
  // back after a panorama that has none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Load(POI(c.title, c.index, &MakePanorama(c.canBlend)));
    EXPECT_EQ(view->_poiNameText->text(), c.title);
    EXPECT_EQ(view->_poiIndexText->text(), c.indexText);
    EXPECT_EQ(slider->IsVisible(), c.canBlend);
    EXPECT_EQ(slider->GetComponent<engine::ui::CanvasGroup>()->alpha(), c.canBlend ? 1 : 0);
  }
  EXPECT_EQ(Errors(), Lines{});
}

// Only six cube faces blend: a blendable panorama of another kind (which
// validate reports) gets no slider.
TEST_F(UIPanoramaViewTest, OnlySixCubeFacesOfferTheSlider) {
  for (Panorama::Kind kind : {Panorama::Kind::EQUIRECTANGULAR, Panorama::Kind::CUBEMAP, Panorama::Kind::CUBE_FACES}) {
    Panorama& panorama = MakePanorama(true);
    panorama.kind = kind;
    Load(POI("Le pont", 1, &panorama));
    EXPECT_EQ(slider->IsVisible(), kind == Panorama::Kind::CUBE_FACES) << static_cast<int>(kind);
  }
}

// The market hall blends day, dusk and night: its slider runs from "Jour" to
// "Nuit", the labels of its first and last face sets, in the current language.
TEST_F(UIPanoramaViewTest, TheSlidersEndsAreLabelledByTheFirstAndLastFaceSets) {
  view->_blendStartLabel = &Rect("From", {20, 40}, {100, 40}).gameObject().AddComponent<engine::ui::Text>();
  view->_blendEndLabel = &Rect("To", {700, 40}, {100, 40}).gameObject().AddComponent<engine::ui::Text>();
  Panorama& hall = MakePanorama(true);
  // With three sets the ends are faces[0] and faces[2], so "Soir" must appear on neither label.
  hall.faces.resize(3);
  const char* labels[][2] = {{"Jour", "Day"}, {"Soir", "Evening"}, {"Nuit", "Night"}};
  for (std::size_t i = 0; i < 3; ++i) {
    hall.faces[i]._localizedLabel.translations() = {{Language::FRENCH, labels[i][0]}, {Language::ENGLISH, labels[i][1]}};
  }
  Load(POI("Halle", 2, &hall));
  EXPECT_EQ(view->_blendStartLabel->text(), "Jour");
  EXPECT_EQ(view->_blendEndLabel->text(), "Nuit");
  // No load or Step follows, so the labels must already be rewritten when this call returns.
  Localization::Instance()->SetCurrentLanguage(Language::ENGLISH);
  EXPECT_EQ(view->_blendStartLabel->text(), "Day") << "they follow a change of language";
  EXPECT_EQ(view->_blendEndLabel->text(), "Night");
}

TEST_F(UIPanoramaViewTest, APOIWithoutPanoramaLeavesTheScreenAsItWas) {
  Load(POI("Le pont", 7, &MakePanorama(true)));
  // The failed load clears the current panorama but keeps the first POI's texts and slider. The
  // two errors name different things: the first the POI, the second the variable that holds it.
  Load(POI("Sans vue", 8, nullptr));
  EXPECT_EQ(Errors(), (Lines{"ContentVariable : Asset attached to Sans vue isn't of type Panorama",
                             "UIPanoramaView : could not load panorama from POI : current-poi"}));
  EXPECT_EQ(view->currentPanorama(), nullptr);
  EXPECT_EQ(view->_poiNameText->text(), "Le pont");
  EXPECT_EQ(view->_poiIndexText->text(), "7");
  EXPECT_TRUE(slider->IsVisible());
}

TEST_F(UIPanoramaViewTest, MissingLabelsAndSliderAreSkipped) {
  view->_poiNameText = nullptr;
  view->_poiIndexText = nullptr;
  view->_slider = nullptr;
  Load(POI("Le pont", 7, &MakePanorama(true)));
  EXPECT_NE(view->currentPanorama(), nullptr);
  EXPECT_EQ(Errors(), Lines{});
}

TEST_F(UIPanoramaViewTest, ReportsEachMissingVariableBeforeItsFirstFrame) {
  const struct {
    bool poi, blend;
    Lines errors;
  } cases[] = {
      {false, false,
       {"UIPanoramaView : Current POI Variable reference is required",
        "UIPanoramaView : Current Panorama Blend Variable reference is required"}},
      {false, true, {"UIPanoramaView : Current POI Variable reference is required"}},
      {true, false, {"UIPanoramaView : Current Panorama Blend Variable reference is required"}},
      {true, true, {}},
  };
  for (const auto& c : cases) {
    // Emptied so the exact comparison below doesn't meet the errors of the case before.
    log.Clear();
    auto& made = HiddenView<UIPanoramaView>("Another");
    if (c.poi) made._currentPOIVariable = &currentPOI;
    if (c.blend) made._currentPanoramaBlendVariable = &blend;
    Step();
    EXPECT_EQ(Errors(), c.errors);
  }
}

}  // namespace
}  // namespace promenade
