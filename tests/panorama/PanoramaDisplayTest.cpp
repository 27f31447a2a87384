/*
 * Drives a PanoramaDisplay directly and reads back what reached the renderer's materials, the
 * hotspot list, the cover and the log. Every test calls Start() first, because the display,
 * panorama and fader pointers are null until it builds the scene and runs a frame. Choose() and
 * MoveBlend() write the shared POI or blend variable and then call the display, so textures and
 * hotspots can be checked at once, without a frame. Whether the panorama object is active depends
 * on the fade, so those checks have to step time first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/TextureBudget.h"
#include "src/interactive/HotSpotInstance.h"
#include "src/interactive/ShowTooltip.h"
#include "tests/panorama/PanoramaTestWorld.h"

namespace promenade {
namespace {

using Lines = std::vector<std::string>;
using Type = Content::ContentType;

class PanoramaDisplayTest : public testing::PanoramaTestWorld {
 protected:
  // Holds all errors logged since the last log.Clear(), so comparing the whole list also fails on
  // an unexpected extra message.
  Lines Errors() const { return log.Lines(engine::LogLevel::Error); }
  // Whole fades, and a frame more for the completion of the last tween.
  void StepFade() { StepSeconds(kFade + 0.05f); }
};

TEST_F(PanoramaDisplayTest, FindsThePanoramaPartsAndHidesThePanoramaOnceItsMeshIsMade) {
  Start();
  // Start() adds only the renderer and the hotspot list to the panorama object, yet a Pano is
  // found: it comes along with those components.
  EXPECT_NE(display->pano(), nullptr);
  EXPECT_NE(display->panoRenderer(), nullptr);
  EXPECT_NE(display->hotSpotsManager(), nullptr);
  EXPECT_FALSE(panorama->activeSelf()) << "hidden until a POI is chosen";
  EXPECT_TRUE(display->panoRenderer()->hasMesh());
  EXPECT_EQ(display->panoRenderer()->materials[0]->shader()->name(), "Promenade/PanoramaBlend");
  EXPECT_EQ(Errors(), Lines{});

  // The blend variable can change while no panorama is chosen; this must neither pick one nor log
  // an error.
  MoveBlend(0.5f);
  EXPECT_EQ(display->currentPanorama(), nullptr) << "no blend before the first POI";
  EXPECT_EQ(Errors(), Lines{});
}

TEST_F(PanoramaDisplayTest, ReportsEachPartMissingOnThePanoramaObject) {
  Start(false);
  EXPECT_EQ(Errors(), (Lines{"Panorama : Tavrel GameObject doesn't have a Pano component",
                             "Panorama : Tavrel GameObject doesn't have a CubeFacesPanoRenderer component",
                             "Panorama : Tavrel GameObject doesn't have a HotSpotManager component"}));
}

TEST_F(PanoramaDisplayTest, ASingleFaceSetIsShownWithItsHotspotsOnceAndNoSecondTexture) {
  Start();
  Panorama& single = MakePanorama({FaceSet("only", {&MakeHotspot("h1", 10, 5), &MakeHotspot("h2", 200, -10)})}, false);
  Choose(MakePOI("poi", &single));

  EXPECT_EQ(MainTextures(), Faces("only")) << "side order top, front, left, back, right, bottom";
  EXPECT_EQ(SecondTextures(), Lines(6, "none"));
  EXPECT_EQ(BoundHotspots(), (Lines{"h1", "h2"}));
  // The angles come straight from the content's location, pan first and tilt second.
  const auto& first = *display->hotSpotsManager()->items().front();
  EXPECT_EQ(first.pan(), 10);
  EXPECT_EQ(first.tilt(), 5);
  // The list stays empty for a panorama that cannot blend; a blendable one fills it with one
  // material per side, six in all.
  EXPECT_TRUE(display->materials().empty());
  EXPECT_EQ(Errors(), Lines{});
}

TEST_F(PanoramaDisplayTest, ABlendMovesThroughThePairsOfThreeFaceSets) {
  Start();
  Panorama& three = MakePanorama({FaceSet("dawn", {&MakeHotspot("d", 0, 0)}), FaceSet("noon", {&MakeHotspot("n", 90, 0)}),
                                  FaceSet("dusk", {&MakeHotspot("k", 180, 0)})},
                                 true);
  Choose(MakePOI("poi", &three));
  EXPECT_EQ(MainTextures(), Faces("dawn"));
  EXPECT_EQ(SecondTextures(), Faces("dawn")) << "the first set is both until the blend first moves";
  // Both members of the starting pair are the first set, so its single hotspot is listed twice,
  // once for each member.
  EXPECT_EQ(BoundHotspots(), (Lines{"d", "d"}));
  EXPECT_EQ(display->materials().size(), 6u);

  // Three sets form two pairs, so the slider value is stretched by two: 0.25 becomes 0.5, half-way
  // through dawn and noon. Further on, 0.4 becomes 0.8 in the same pair, and 0.75 becomes 1.5,
  // which is the second pair, noon and dusk, at 0.5.
  MoveBlend(0.25f);
  EXPECT_EQ(MainTextures(), Faces("dawn"));
  EXPECT_EQ(SecondTextures(), Faces("noon"));
  EXPECT_EQ(BoundHotspots(), (Lines{"d", "n"}));
  EXPECT_EQ(Blends(), std::vector<float>(6, 0.5f));

  // Within the pair only the shader blend moves: the hotspots stay the same ones.
  engine::Ref<tavrel::hotspots::HotSpotInstance> kept = display->hotSpotsManager()->items().back()->instance();
  MoveBlend(0.4f);
  EXPECT_TRUE(kept);
  EXPECT_EQ(kept.get(), display->hotSpotsManager()->items().back()->instance());
  EXPECT_EQ(BoundHotspots(), (Lines{"d", "n"}));
  EXPECT_EQ(SecondTextures(), Faces("noon"));
  for (float value : Blends()) EXPECT_NEAR(value, 0.8f, 1e-5f);

  MoveBlend(0.75f);
  EXPECT_FALSE(kept) << "a new pair re-creates the hotspots";
  EXPECT_EQ(MainTextures(), Faces("noon"));
  EXPECT_EQ(SecondTextures(), Faces("dusk"));
  EXPECT_EQ(BoundHotspots(), (Lines{"n", "k"}));
  EXPECT_EQ(Blends(), std::vector<float>(6, 0.5f));
  EXPECT_EQ(Errors(), Lines{});
}

TEST_F(PanoramaDisplayTest, TheTemplateFollowsTheGroupsMainKind) {
  Start();
  // Only audio and video have templates of their own here; the last three kinds must fall back to
  // the image template.
  const struct {
    Type kind;
    const char* marker;
  } cases[] = {{Type::IMAGE, "Image"}, {Type::AUDIO, "Audio"}, {Type::VIDEO, "Video"},
               {Type::TEXT, "Image"},  {Type::GAME, "Image"},  {Type::POI, "Image"}};
  std::vector<Content*> hotspots;
  // The id is built before the push, so the names run from h0 to h5 in the order of the cases.
  for (const auto& c : cases) hotspots.push_back(&MakeHotspot("h" + std::to_string(hotspots.size()), 0, 0, c.kind));
  Choose(MakePOI("poi", &MakePanorama({FaceSet("set", hotspots)}, false)));

  const auto& shown = display->hotSpotsManager()->items();
  // Stops the test on a mismatch, since the loop below uses one index for both lists.
  ASSERT_EQ(shown.size(), std::size(cases));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(cases[i].marker);
    // Template() gives each template a child named after its kind, and the instance carries that
    // child, which shows where it was made from.
    EXPECT_NE(shown[i]->instance()->transform().Find(cases[i].marker), nullptr);
  }
  EXPECT_EQ(BoundHotspots(), (Lines{"h0", "h1", "h2", "h3", "h4", "h5"}));
}

TEST_F(PanoramaDisplayTest, HotspotsShowTheirTitlesAsTooltipsOnlyWithATooltipTemplate) {
  Start();
  Content& fountain = MakeHotspot("fountain", 0, 0);
  fountain._localizedTitle.SetDefault(std::string("La fontaine"));
  Content& porch = MakeHotspot("porch", 40, 0);
  Content& poi = MakePOI("poi", &MakePanorama({FaceSet("set", {&fountain, &porch})}, false));
  // The same POI is chosen twice, so the second pass also proves that choosing it again rebuilds
  // the hotspots with the newly set template.
  for (bool withTemplate : {false, true}) {
    display->_hotSpotTooltipPrefab = withTemplate ? &Template("Tooltip", false) : nullptr;
    Choose(poi);
    const auto& shown = display->hotSpotsManager()->items();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->tooltip, "La fontaine");
    // No title was set for this one, so it shows the default from MakeContent(), which is its id.
    EXPECT_EQ(shown[1]->tooltip, "porch");
    EXPECT_EQ(shown[0]->tooltipPrefab.get(), display->_hotSpotTooltipPrefab.get());
    // The tooltip components sit on the parent the hotspots share, not on the instances, hence two
    // on one object for two hotspots.
    EXPECT_EQ(shown[0]->instance()->transform().parent()->gameObject().GetComponents<tavrel::actions::ShowTooltip>().size(),
              withTemplate ? 2u : 0u);
  }
  fountain._localizedTitle.SetDefault(std::string("Fontaine Saint-Jean"));  // as another language would read
  // Refreshes the text in place: the POI is not chosen again, and both the hotspot's own tooltip
  // and the component already wired to it must change.
  display->UpdateTooltips();
  const auto& shown = display->hotSpotsManager()->items();
  EXPECT_EQ(shown[0]->tooltip, "Fontaine Saint-Jean");
  auto* wired = shown[0]->instance()->transform().parent()->gameObject().GetComponent<tavrel::actions::ShowTooltip>();
  EXPECT_EQ(wired->text, "Fontaine Saint-Jean");
}

TEST_F(PanoramaDisplayTest, AHotspotWithoutGroupIsSkippedAndATemplateWithoutEntryLeavesItUnbound) {
  Start();
  Texture2D picture(2, 2);
  Sprite sprite{engine::Ref<Texture2D>(&picture)};
  // The asset is present but of the wrong type, a Sprite where a ContentGroup is needed. Its
  // neighbours on both sides must still be shown.
  Content& wrong = MakeContent("hs-sprite", Type::HOTSPOT, &sprite);
  Choose(MakePOI("poi", &MakePanorama({FaceSet("set", {&MakeHotspot("a", 0, 0), &wrong, &MakeHotspot("b", 30, 0)})}, false)));
  EXPECT_EQ(Errors(), Lines{"PanoramaDisplay : Hotspot (hs-sprite) doesn't have a ContentGroup as its attached asset"});
  EXPECT_EQ(BoundHotspots(), (Lines{"a", "b"}));

  log.Clear();
  // Replaces only the audio template with one that has no content entry, so "c" is affected while
  // "d", an image hotspot, still binds normally.
  display->_hotSpotAudioPrefab = &Template("Bare", false);
  Choose(MakePOI("poi2", &MakePanorama({FaceSet("set", {&MakeHotspot("c", 0, 0, Type::AUDIO), &MakeHotspot("d", 9, 0)})}, false)));
  EXPECT_EQ(Errors(), Lines{"PanoramaDisplay : Hotspot prefabs must provide a UIContentEntry component"});
  EXPECT_EQ(BoundHotspots(), (Lines{"-", "d"})) << "the unbound hotspot stays";
}

TEST_F(PanoramaDisplayTest, ChoosingAPOIFadesTheCoverInSwitchesThePanoramaAndFadesItOut) {
  Start();
  Choose(MakePOI("poi", &MakePanorama({FaceSet("set")}, false)));
  EXPECT_EQ(MainTextures(), Faces("set")) << "in place at once, while the cover fades in";
  // The fade-in takes half of kFade, 0.25 s. This step ends at 0.125 s, with the cover half-way
  // in; the next adds 0.15 s and ends at 0.275 s, just past the switch, when the cover has barely
  // begun to lift.
  StepSeconds(kFade * 0.25f);
  EXPECT_GT(fader->alpha(), 0);
  EXPECT_FALSE(panorama->activeSelf()) << "still covered";
  StepSeconds(kFade * 0.3f);
  EXPECT_TRUE(panorama->activeSelf()) << "shown once the cover is opaque";
  EXPECT_GT(fader->alpha(), 0.5f);
  StepFade();
  EXPECT_EQ(fader->alpha(), 0);

  Choose(MakePOI("bare", nullptr));
  EXPECT_EQ(Errors(), Lines{"ContentVariable : Asset attached to bare isn't of type Panorama"});
  // The current panorama is cleared immediately, but the old object stays visible until the cover
  // hides it, as the next steps check.
  EXPECT_EQ(display->currentPanorama(), nullptr);
  StepSeconds(kFade * 0.25f);
  EXPECT_TRUE(panorama->activeSelf());
  StepSeconds(kFade * 0.3f);
  EXPECT_FALSE(panorama->activeSelf()) << "hidden behind the opaque cover";
  StepFade();
  EXPECT_EQ(fader->alpha(), 0);
  EXPECT_FALSE(panorama->activeSelf());

  // The object is already inactive here, so this checks that the switch in the middle of the fade
  // does not activate it.
  Choose(MakePOI("empty", &MakePanorama({}, true)));
  StepFade();
  EXPECT_FALSE(panorama->activeSelf()) << "a panorama without face sets is hidden too";
}

TEST_F(PanoramaDisplayTest, APanoramaShownAgainKeepsThePairOfItsLastBlend) {
  Start();
  Panorama& two = MakePanorama({FaceSet("a"), FaceSet("b")}, true);
  Panorama& other = MakePanorama({FaceSet("c")}, false);
  Content& first = MakePOI("first", &two);
  Choose(first);
  MoveBlend(0.3f);
  Choose(MakePOI("second", &other));
  EXPECT_EQ(MainTextures(), Faces("c"));
  // The materials stay those the blendable panorama was given, but nothing of
  // its second set is left to mix in: the single set is its own second one.
  EXPECT_EQ(SecondTextures(), Faces("c"));
  EXPECT_EQ(Blends(), std::vector<float>(6, 0.0f));
  MoveBlend(0.8f);
  EXPECT_EQ(SecondTextures(), Faces("c")) << "its blend shows nothing else either";
  // On its first showing "a" would be both sets until the blend moved. Here "b" is back as the
  // second set without another MoveBlend(), because the pair was remembered.
  Choose(first);
  EXPECT_EQ(MainTextures(), Faces("a"));
  EXPECT_EQ(SecondTextures(), Faces("b"));
}

TEST_F(PanoramaDisplayTest, ASingleFaceSetMarkedBlendableShowsThatSetAlone) {
  Start();
  Choose(MakePOI("poi", &MakePanorama({FaceSet("only", {&MakeHotspot("h", 0, 0)})}, true)));
  // One set has no neighbour to pair with, so any blend value must stay on it, and its hotspot is
  // listed once rather than twice.
  MoveBlend(0.6f);
  EXPECT_EQ(MainTextures(), Faces("only"));
  EXPECT_EQ(BoundHotspots(), Lines{"h"});
  // Errors() reads only the error level, so exceptions have to be checked separately.
  EXPECT_EQ(log.Lines(engine::LogLevel::Exception), Lines{});
}

TEST_F(PanoramaDisplayTest, EachPanoramaShownIsReportedToTheTextureBudget) {
  Start();
  Panorama& first = MakePanorama({FaceSet("a")}, false);
  Panorama& second = MakePanorama({FaceSet("b"), FaceSet("c")}, true);
  Panorama& third = MakePanorama({FaceSet("d")}, false);
  // The order matters: after the third choice the two most recent panoramas are kept and the first
  // drops out.
  for (Panorama* shown : {&first, &second, &third}) Choose(MakePOI("poi", shown));

  const auto& budget = engine::TextureBudget::Of(world);
  EXPECT_FALSE(budget.IsKept(&first)) << "by default the current panorama and one more stay resident";
  EXPECT_TRUE(budget.IsKept(&second));
  EXPECT_TRUE(budget.IsKept(&third));
}

TEST_F(PanoramaDisplayTest, TheFadeDurationStaysWithinItsLimits) {
  Start();
  const struct {
    // Values outside 0.05 to 5 seconds are pulled to the nearer limit, so 0.01 becomes 0.05 and 9
    // becomes 5, while 2 passes unchanged.
    float set, kept;
  } cases[] = {{0.01f, 0.05f}, {2, 2}, {9, 5}};
  for (const auto& c : cases) {
    display->SetFadeDuration(c.set);
    EXPECT_EQ(display->fadeDuration, c.kept) << c.set;
  }
}

}  // namespace
}  // namespace promenade
