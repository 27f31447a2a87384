// The panorama display with panorama objects for the other kinds of picture:
// each panorama goes to the object whose renderer draws its kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Cubemap.h"
#include "engine/render/TextureBudget.h"
#include "src/viewer/CubeUVPresets.h"
#include "src/viewer/CubemapPanoRenderer.h"
#include "src/viewer/Pano.h"
#include "src/viewer/SingleTextureCubeFacesPanoRenderer.h"
#include "src/viewer/SphericalPanoRenderer.h"
#include "tests/panorama/PanoramaTestWorld.h"

namespace promenade {
namespace {

using tavrel::renderers::CubemapPanoRenderer;
using tavrel::renderers::SingleTextureCubeFacesPanoRenderer;
using tavrel::renderers::SphericalPanoRenderer;
using Kind = Panorama::Kind;

// Adds panorama objects beside the base fixture's own one. Tests create them with MakeOther before
// Start, make a panorama of some kind with MakeKind and display it with Show, then check which
// object is active and what its renderer holds.
class PanoramaDisplayKindsTest : public testing::PanoramaTestWorld {
 protected:
  // Makes an object around one renderer type and registers it in otherPanoramas. Passing false for
  // withHotSpots leaves out the HotSpotManager, which the test of incomplete objects needs.
  template <class Renderer>
  engine::GameObject& MakeOther(const std::string& name, bool withHotSpots = true) {
    engine::GameObject& object = world.CreateGameObject(name);
    object.AddComponent<Renderer>();
    if (withHotSpots) object.AddComponent<tavrel::hotspots::HotSpotManager>();
    otherPanoramas.push_back(&object);
    return object;
  }
  Texture2D& Picture(const std::string& name, int width = 4, int height = 2) {
    // The fixture keeps the texture behind a unique_ptr, so the returned reference stays valid
    // when the vector grows.
    auto& texture = *textures.emplace_back(std::make_unique<Texture2D>(width, height));
    texture.SetName(name);
    return texture;
  }
  Panorama& MakeKind(Kind kind, Texture2D* picture, std::vector<Content*> hotspots = {}) {
    // Only a CUBEMAP gets six separate faces, and FaceSet already takes its hotspots. The other
    // kinds have one picture and an otherwise empty set, so their hotspots are added by the loop
    // below; doing both would list them twice.
    Panorama::CubeFaces faces = kind == Kind::CUBEMAP ? FaceSet("cubemap", hotspots) : Panorama::CubeFaces{};
    faces.picture = picture;
    if (kind != Kind::CUBEMAP)
      for (Content* hotspot : hotspots) faces.hotspots.emplace_back(hotspot);
    Panorama& made = MakePanorama({faces}, false);
    made.kind = kind;
    return made;
  }
  void Show(Panorama& shown) {
    Choose(MakePOI("poi-" + std::to_string(contents.size()), &shown));
    // Waits until the fade is over, so the checks see which object is left active.
    StepSeconds(kFade + 0.1f);
  }
  bool Active(const engine::GameObject& object) const { return object.activeSelf(); }
};

TEST_F(PanoramaDisplayKindsTest, EachKindGoesToTheObjectWhoseRendererDrawsItWithItsHotspotsAndTheView) {
  engine::GameObject& sphere = MakeOther<SphericalPanoRenderer>("Sphere");
  engine::GameObject& strip = MakeOther<SingleTextureCubeFacesPanoRenderer>("Strip");
  Start();
  EXPECT_FALSE(Active(*panorama));
  EXPECT_FALSE(Active(sphere)) << "every panorama object hides once its mesh is made";
  EXPECT_FALSE(Active(strip));

  Show(MakePanorama({FaceSet("cube")}, false));
  EXPECT_TRUE(Active(*panorama));
  // This view is set on the cube's Pano and expected again on the sphere's, a different object,
  // once the next panorama shows.
  display->pano()->SetLocalPan(120);
  display->pano()->SetTilt(-20);

  Texture2D& equirectangular = Picture("equirectangular");
  Content& hotspot = MakeHotspot("hs-sphere", 40, 10);
  Show(MakeKind(Kind::EQUIRECTANGULAR, &equirectangular, {&hotspot}));
  EXPECT_FALSE(Active(*panorama));
  EXPECT_TRUE(Active(sphere));
  EXPECT_FALSE(Active(strip));
  auto& spherical = *sphere.GetComponent<SphericalPanoRenderer>();
  EXPECT_EQ(spherical.texture(), &equirectangular);
  // The picture has to reach the material as well as the renderer, since the material is what is
  // drawn with.
  EXPECT_EQ(spherical.material()->mainTexture(), &equirectangular);
  auto& sphereHotSpots = *sphere.GetComponent<tavrel::hotspots::HotSpotManager>();
  ASSERT_EQ(sphereHotSpots.Count(), 1);
  EXPECT_EQ((*sphereHotSpots.begin())->pan(), 40);
  EXPECT_EQ(spherical.pano()->localPan(), 120) << "the view goes along";
  EXPECT_EQ(spherical.pano()->tilt(), -20);

  Texture2D& cross = Picture("cross", 8, 6);
  Panorama& crossed = MakeKind(Kind::CUBE_STRIP, &cross);
  // The layout is set before Show, because it decides which UV preset the renderer receives.
  crossed.cubeLayout = Panorama::CubeLayout::VERTICAL_CROSS;
  Show(crossed);
  EXPECT_FALSE(Active(sphere));
  EXPECT_TRUE(Active(strip));
  auto& single = *strip.GetComponent<SingleTextureCubeFacesPanoRenderer>();
  EXPECT_EQ(single.texture(), &cross);
  EXPECT_EQ(single.cubeUV(), tavrel::CubeUVPresets::verticalCrossPreset());
  // Reads the sphere's manager while the strip is on show: hiding the sphere did not clear its one
  // hotspot.
  EXPECT_EQ(sphereHotSpots.Count(), 1) << "an object hidden keeps its hotspots until it shows again";

  // Covers the whole run, so none of the three switches may have logged an error.
  EXPECT_TRUE(log.Lines(engine::LogLevel::Error).empty());
}

TEST_F(PanoramaDisplayKindsTest, ACubemapIsMadeFromTheSixFacesAndReplacedByTheNext) {
  engine::GameObject& object = MakeOther<CubemapPanoRenderer>("Cubemap");
  Start();
  Panorama& first = MakeKind(Kind::CUBEMAP, nullptr);
  // Marks a single pixel of the right face. The faces are 2 pixels wide, so finding the colour at
  // (1, 0) of PositiveX shows both that right maps to that side and that the row is not mirrored.
  first.faces[0].right->SetPixel(1, 0, engine::Color(1, 0, 0, 1));
  Show(first);
  auto& renderer = *object.GetComponent<CubemapPanoRenderer>();
  ASSERT_NE(renderer.cubemap(), nullptr);
  EXPECT_EQ(renderer.cubemap()->width(), 2);
  EXPECT_EQ(renderer.cubemap()->GetPixel(engine::CubemapFace::PositiveX, 1, 0), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(renderer.material->GetTexture("_cubemap"), renderer.cubemap());
  // This Ref does not keep the cubemap alive. It turns false once the cubemap is destroyed, which
  // the check after the next Show relies on.
  engine::Ref<engine::Cubemap> made = renderer.cubemap();

  Show(MakeKind(Kind::CUBEMAP, nullptr));
  EXPECT_FALSE(made) << "the cubemap of the panorama before is freed";
  EXPECT_NE(renderer.cubemap(), nullptr);

  Panorama& uneven = MakeKind(Kind::CUBEMAP, nullptr);
  // One face of 4 by 2 among faces 2 pixels wide is enough to refuse the set. The renderer then
  // holds no cubemap at all, not the one shown before.
  uneven.faces[0].top = &Picture("oblong", 4, 2);
  Show(uneven);
  EXPECT_EQ(renderer.cubemap(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Panorama : the six faces of a CUBEMAP panorama must be square pictures of one size"));
}

TEST_F(PanoramaDisplayKindsTest, AKindWithoutItsRendererOrAnObjectWithoutItsPartsIsReported) {
  // An object without components yields two separate errors, one for the Pano and one for the
  // renderer.
  engine::GameObject& bare = world.CreateGameObject("Bare");
  otherPanoramas.push_back(&bare);
  MakeOther<SphericalPanoRenderer>("Sphere", false);
  Start();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Panorama : Tavrel GameObject \"Bare\" doesn't have a Pano component"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Panorama : Tavrel GameObject \"Bare\" doesn't have a PanoRenderer component"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Panorama : Tavrel GameObject \"Sphere\" doesn't have a HotSpotManager component"));

  // Shows a cube first so that the last check means something: Start hides the panorama object,
  // and without this step it would be inactive anyway.
  Show(MakePanorama({FaceSet("cube")}, false));
  ASSERT_TRUE(Active(*panorama));
  // Neither of the other objects can draw this kind, one having no renderer and the other a
  // spherical one, so the error names the missing component and the kind.
  Show(MakeKind(Kind::CYLINDRICAL, &Picture("cylinder")));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Panorama : no Tavrel GameObject has a CylindricalPanoRenderer component for a panorama "
                           "of kind CYLINDRICAL"));
  EXPECT_FALSE(Active(*panorama)) << "nothing to show it with: the panorama is hidden";
}

TEST_F(PanoramaDisplayKindsTest, APanoramasPicturesAreReportedToTheTextureBudget) {
  MakeOther<SphericalPanoRenderer>("Sphere");
  Start();
  Texture2D& picture = Picture("equirectangular");
  Panorama& shown = MakeKind(Kind::EQUIRECTANGULAR, &picture);
  Show(shown);
  // The budget is asked by the panorama's address, not the texture's: the panorama is what its
  // pictures are kept for.
  EXPECT_TRUE(engine::TextureBudget::Of(world).IsKept(&shown));
  // Only a size above zero is required, so the test does not depend on how texture memory is
  // counted.
  EXPECT_GT(engine::TextureBudget::Of(world).residentBytes().total(), 0u);
}

}  // namespace
}  // namespace promenade
