// The hotspot view: title and audience text of the current hotspot, the
// gallery button offered only for a group with an image, font-size steps.
#include <gtest/gtest.h>

#include <string>

#include "src/data/ContentVariable.h"
#include "src/ui/UIHotspotView.h"
#include "tests/ui/ViewTest.h"

namespace promenade {
namespace {

using testing::ViewTest;

// Checks what the hotspot view takes from the current hotspot: its title, the text for the current
// audience, and which buttons its content group allows. The fixture owns the variable and one
// hotspot, and tests swap that hotspot's asset. The view is refreshed by an explicit UpdateContent
// after each change of asset, variable or audience, so every check follows such a call.
class UIHotspotViewTest : public ViewTest {
 protected:
  UIHotspotViewTest() : view(HiddenView<UIHotspotView>("Hotspot")) {
    view._currentHotspotVariable = &currentHotspot;
    view._title = &Label("Title");
    view._text = &Label("Text");
    view._galleryButton = &Rect("Gallery", {700, 50}, {100, 60}, &view.transform()).gameObject().AddComponent<engine::ui::CanvasGroup>();
    hotspot._localizedTitle.SetDefault("La façade");
    hotspot._localizedAdultText.SetDefault("Élevée au XVIᵉ siècle.");
    hotspot._localizedChildrenText.SetDefault("Une très vieille façade !");
  }

  engine::ui::Text& Label(const std::string& name) {
    return Rect(name, {400, 300}, {600, 100}, &view.transform()).gameObject().AddComponent<engine::ui::Text>();
  }
  void Show(ContentGroup* group) {
    // The group is stored as a plain object reference, so the view has to find out for itself
    // whether the asset is a group; null gives a hotspot without one.
    hotspot._localizedAsset.SetDefault(engine::Ref<engine::Object>(group));
    currentHotspot.SetValue(hotspot);
    view.UpdateContent();
  }
  bool GalleryOffered() const { return Offered(*view._galleryButton); }
  static bool Offered(const engine::ui::CanvasGroup& button) {
    // True needs all three properties on. Anything else must be fully off, so a button that is
    // dimmed but still clickable fails the test instead of merely counting as not offered.
    if (button.alpha() == 1 && button.interactable() && button.blocksRaycasts()) return true;
    EXPECT_FLOAT_EQ(button.alpha(), 0.33f);
    EXPECT_FALSE(button.interactable());
    EXPECT_FALSE(button.blocksRaycasts());
    return false;
  }

  ContentVariable currentHotspot;
  Content& hotspot = MakeContent("hotspot-facade", Type::HOTSPOT);
  UIHotspotView& view;
};

TEST_F(UIHotspotViewTest, ShowsTheTitleAndTheTextOfTheCurrentAudience) {
  Show(nullptr);
  EXPECT_EQ(view._title->text(), "La façade");
  EXPECT_EQ(view._text->text(), "Élevée au XVIᵉ siècle.");
  Content::SetCurrentAudience(Content::Audience::CHILD);
  // The audience is global state outside the variable; the view is refreshed by hand to pick it
  // up.
  view.UpdateContent();
  EXPECT_EQ(view._text->text(), "Une très vieille façade !");
  EXPECT_EQ(view._title->text(), "La façade");
}

TEST_F(UIHotspotViewTest, OffersTheGalleryOnlyWhenTheHotspotsGroupHoldsAnImage) {
  // A text comes before the images, so looking only at the group's first content would not be
  // enough.
  ContentGroup& withImages = MakeGroup({&MakeContent("texte", Type::TEXT), &MakeContent("gravure", Type::IMAGE),
                                        &MakeContent("plan", Type::IMAGE)});
  ContentGroup& withoutImages = MakeGroup({&MakeContent("audio", Type::AUDIO), &MakeContent("video", Type::VIDEO)});
  Show(&withImages);
  EXPECT_TRUE(GalleryOffered());
  EXPECT_EQ(view.currentHotspotContent().get(), &withImages);
  Show(&withoutImages);
  EXPECT_FALSE(GalleryOffered()) << "an earlier hotspot's gallery is not kept";
  Show(nullptr);
  EXPECT_FALSE(GalleryOffered());

  Content& notAGroup = MakeContent("texte seul", Type::TEXT);
  // An asset of the wrong type must count as no group: the gallery goes off, while title and text
  // do not depend on it.
  hotspot._localizedAsset.SetDefault(engine::Ref<engine::Object>(notAGroup));
  view.UpdateContent();
  EXPECT_FALSE(view.currentHotspotContent());
  EXPECT_FALSE(GalleryOffered());
  EXPECT_EQ(view._title->text(), "La façade");
}

TEST_F(UIHotspotViewTest, OffersListeningOnlyWhenTheHotspotsGroupHoldsAudio) {
  auto& listen = Rect("Listen", {500, 50}, {100, 60}, &view.transform()).gameObject().AddComponent<engine::ui::CanvasGroup>();
  // Only this test assigns a listen button; the others run the same UpdateContent without one, so
  // the view must accept its absence.
  view._listenButton = &listen;
  ContentGroup& withAudio = MakeGroup({&MakeContent("texte", Type::TEXT), &MakeContent("commentaire", Type::AUDIO)});
  ContentGroup& withoutAudio = MakeGroup({&MakeContent("gravure", Type::IMAGE)});
  Show(&withAudio);
  EXPECT_TRUE(Offered(listen));
  Show(&withoutAudio);
  EXPECT_FALSE(Offered(listen)) << "the player would open on the previous hotspot's clip";
  // The two buttons are decided separately: an image without audio turns listening off and leaves
  // the gallery on.
  EXPECT_TRUE(GalleryOffered());
  Show(nullptr);
  EXPECT_FALSE(Offered(listen));
}

TEST_F(UIHotspotViewTest, WithNoCurrentHotspotTheViewShowsNothing) {
  Show(nullptr);
  // An empty value must clear the texts left by the previous hotspot, not just skip the update.
  currentHotspot.SetValue({});
  view.UpdateContent();
  EXPECT_EQ(view._title->text(), "");
  EXPECT_EQ(view._text->text(), "");
  EXPECT_FALSE(view.currentHotspot());
  EXPECT_FALSE(GalleryOffered());
}

TEST_F(UIHotspotViewTest, TheFontSizeStepsByFourWithinItsBoundsWhateverTheFactor) {
  struct Case {
    int from, factor, to;
  };
  // Only the sign of the factor counts, and zero steps up: 38 by -7 gives 34, not 10. Results are
  // held between 34 and 46, so 44 + 4 = 48 becomes 46 and 36 - 4 = 32 becomes 34.
  for (const Case step : {Case{38, 0, 42}, Case{38, 3, 42}, Case{38, -7, 34}, Case{38, -1, 34}, Case{46, 1, 46},
                          Case{44, 0, 46}, Case{34, -1, 34}, Case{36, -2, 34}}) {
    view._text->SetFontSize(step.from);
    // Set anew for each case to a size above the text's upper bound, so that any step or clamp
    // applied to the title would show.
    view._title->SetFontSize(50);
    view.ChangeFontSize(step.factor);
    EXPECT_EQ(view._text->fontSize(), step.to) << "from " << step.from << " by " << step.factor;
    EXPECT_EQ(view._title->fontSize(), 50);
  }
}

}  // namespace
}  // namespace promenade
