/*
 * Exercises a hotspot list from creation to removal, and the link between a hotspot's stored
 * values and the instance made from its template. A template comes from the hotspot itself, else
 * from the list's default, else from the scene settings; without one the hotspot exists but has no
 * instance. Setters store their value and pass it on to an instance if there is one, and a later
 * instance gets the stored values. The last test builds its own world for each kind of panorama
 * renderer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Screen.h"
#include "src/interactive/GlobalSettings.h"
#include "src/interactive/HotSpotInstance.h"
#include "src/viewer/CubeFacesPanoRenderer.h"
#include "src/viewer/CubemapPanoRenderer.h"
#include "src/viewer/SingleTextureCubeFacesPanoRenderer.h"
#include "src/viewer/SphericalPanoRenderer.h"
#include "tests/interactive/InteractiveTest.h"

namespace {

using promenade::testing::ExpectNear;
using tavrel::hotspots::HotSpot;

class HotSpotManagerTest : public promenade::testing::InteractiveTest {};

TEST_F(HotSpotManagerTest, TitlesCountFromOneAgainAfterAClearAndNameTheInstances) {
  auto& manager = MakeHotSpots(&Template("Marker"));
  HotSpot& first = manager.Create(0, 0);
  HotSpot& second = manager.Create(90, 0);
  EXPECT_EQ(first.title(), "HotSpot 1");
  EXPECT_EQ(second.title(), "HotSpot 2");
  ASSERT_NE(first.instance(), nullptr);
  EXPECT_EQ(first.instance()->gameObject().name(), "HotSpot 1");
  // Instances hang under the list's container, which exists once the manager has started;
  // MakeHotSpots takes care of that with its step.
  EXPECT_EQ(first.instance()->transform().parent(), manager.container());
  EXPECT_EQ(manager.container()->gameObject().name(), "HotSpots");

  // A Ref turns false when its object is destroyed, whereas a plain pointer would be left dangling
  // after Clear.
  engine::Ref<tavrel::hotspots::HotSpotInstance> old = second.instance();
  manager.Clear();
  EXPECT_FALSE(old) << "a cleared list destroys its instances at once";
  EXPECT_EQ(manager.Count(), 0);
  HotSpot& again = manager.Create(10, 0);
  EXPECT_EQ(again.title(), "HotSpot 1");

  // An empty title gives the object the bare name, without a number.
  again.SetTitle("");
  EXPECT_EQ(again.instance()->gameObject().name(), "HotSpot");
  // Making the instance anew goes through naming again, so the fallback must hold there as well as
  // in SetTitle.
  again.Reinit();
  EXPECT_EQ(again.instance()->gameObject().name(), "HotSpot") << "a re-made untitled instance too";
}

TEST_F(HotSpotManagerTest, PlacesTheInstanceOnTheLineFromTheCentreToTheSurface) {
  auto& manager = MakeHotSpots(&Template("Marker"));
  const struct {
    float pan, tilt, multiplier;
  } cases[] = {{0, 0, 1}, {0, 0, 0.95f}, {90, 20, 0.95f}, {200, -30, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pan " << c.pan << " tilt " << c.tilt << " multiplier " << c.multiplier);
    HotSpot& hotspot = manager.Create(c.pan, c.tilt);
    hotspot.SetDistanceMultiplier(c.multiplier);
    // The panorama is centred on the origin, so multiplying the surface point by the multiplier
    // moves it along the line from the centre: 0.5 puts it half way.
    const engine::Vector3 surface = manager.panoRenderer()->GetWorldPosition(c.pan, c.tilt);
    const engine::Transform& placed = hotspot.instance()->transform();
    ExpectNear(placed.position(), surface * c.multiplier);
    ExpectNear(placed.forward(), glm::normalize(surface));  // facing away from the centre
  }

  HotSpot& turned = manager.Create(0, 0);
  // While looking to the centre is on, the instance's direction follows from its place. It is
  // turned off so that the hotspot's own rotation decides, here 30 degrees about y.
  turned.SetLookToCenter(false);
  turned.SetRotation(engine::Quaternion::Euler(0, 30, 0));
  ExpectNear(turned.instance()->transform().localEulerAngles(), {0, 30, 0});
}

TEST_F(HotSpotManagerTest, RemovalOutsideTheListChangesNothing) {
  auto& manager = MakeHotSpots(&Template("Marker"));
  manager.Create(0, 0);
  HotSpot& second = manager.Create(90, 0);
  // With two hotspots the valid indices are 0 and 1, so -1 and Count() are the nearest ones
  // outside.
  manager.RemoveAt(-1);
  manager.RemoveAt(manager.Count());
  EXPECT_EQ(manager.Count(), 2);
  EXPECT_FALSE(manager.Remove(nullptr));

  engine::Ref<tavrel::hotspots::HotSpotInstance> instance = second.instance();
  manager.RemoveAt(1);
  EXPECT_EQ(manager.Count(), 1);
  // No step lies between: RemoveAt destroys the instance at once, and the reference to the second
  // hotspot must not be used any more.
  EXPECT_FALSE(instance);
  // Returns how many were removed. The hotspot at pan 0 is the one left, so this empties the list.
  EXPECT_EQ(manager.RemoveAll([](const HotSpot& hotspot) { return hotspot.pan() == 0; }), 1);
  EXPECT_EQ(manager.Count(), 0);
}

TEST_F(HotSpotManagerTest, AHotSpotWithoutTemplateKeepsItsValuesForTheInstanceMadeLater) {
  // No default template, so Create adds a hotspot with nothing in the scene to show it.
  auto& manager = MakeHotSpots();
  HotSpot& hotspot = manager.Create(45, 0);
  EXPECT_EQ(hotspot.instance(), nullptr);
  hotspot.SetScale({2, 2, 2});
  hotspot.SetTitle("Fountain");
  hotspot.SetVisible(false);

  // Setting a template makes the instance immediately, and the scale, title and visibility set
  // before are applied to it without a step.
  hotspot.SetPrefab(&Template("Marker"));
  ASSERT_NE(hotspot.instance(), nullptr);
  ExpectNear(hotspot.instance()->transform().localScale(), {2, 2, 2});
  EXPECT_EQ(hotspot.instance()->gameObject().name(), "Fountain");
  // This is the object's own flag, independent of its parents, so it reflects the stored
  // visibility.
  EXPECT_FALSE(hotspot.instance()->gameObject().activeSelf());
}

TEST_F(HotSpotManagerTest, ANewDefaultTemplateRecreatesNothingAndNoneRemovesTheBorrowedInstances) {
  auto& manager = MakeHotSpots(&Template("Marker"));
  HotSpot& borrowing = manager.Create(0, 0);
  // The third argument gives this hotspot its own template, so the changes of the list's default
  // below do not concern it.
  HotSpot& owning = manager.Create(90, 0, &Template("Own"));
  engine::Ref<tavrel::hotspots::HotSpotInstance> borrowed = borrowing.instance();
  engine::Ref<tavrel::hotspots::HotSpotInstance> owned = owning.instance();

  manager.SetDefaultPrefab(&Template("Other"));
  EXPECT_EQ(borrowing.instance(), borrowed.get()) << "every element reads a template, so none is re-made";

  manager.SetDefaultPrefab(nullptr);
  // The removal is checked after a frame has run, unlike that of Clear and RemoveAt, which is
  // checked straight away.
  Step();
  EXPECT_EQ(borrowing.instance(), nullptr);
  // Both sides matter: the hotspot has let go of the instance, and the instance itself is
  // destroyed.
  EXPECT_FALSE(borrowed);
  EXPECT_EQ(owning.instance(), owned.get());
}

TEST_F(HotSpotManagerTest, WithoutADefaultOfItsOwnTheListReadsTheSceneSettings) {
  auto& manager = MakeHotSpots();
  engine::GameObject& scenewide = Template("Scene-wide");
  EXPECT_EQ(manager.defaultPrefab(), nullptr);
  // The settings are found through the world, with no link from the manager and no step after
  // adding them.
  auto& settings = world.CreateGameObject("Settings").AddComponent<tavrel::plugins::GlobalSettings>();
  settings.defaultHotSpotPrefab = &scenewide;
  EXPECT_EQ(tavrel::plugins::GlobalSettings::instance(world), &settings);
  EXPECT_EQ(manager.defaultPrefab(), &scenewide);
  // The settings keep a template for each kind of element. None is set for arrows, and the hotspot
  // template must not stand in for it.
  EXPECT_EQ(tavrel::plugins::GlobalSettings::GetDefaultPrefab<tavrel::directions::Direction>(world), nullptr);
  EXPECT_NE(manager.Create(0, 0).instance(), nullptr);

  // Settings on an inactive object do not count, so the list is back to having no default.
  settings.gameObject().SetActive(false);
  EXPECT_EQ(tavrel::plugins::GlobalSettings::instance(world), nullptr);
  EXPECT_EQ(manager.defaultPrefab(), nullptr);
}

TEST_F(HotSpotManagerTest, NamedValuesReadBackByTypeAndRefuseAnotherType) {
  auto& manager = MakeHotSpots();
  HotSpot& hotspot = manager.Create(0, 0);
  EXPECT_FALSE(hotspot["__toScale__"].has_value());
  // An unknown name gives an empty optional, while a value of another type throws, as the last
  // check shows. Callers must handle the two differently.
  EXPECT_EQ(hotspot.GetRuntimeField<float>("__toScale__"), std::nullopt);
  hotspot.Set("__toScale__", 2.5f);
  EXPECT_EQ(hotspot.GetRuntimeField<float>("__toScale__"), 2.5f);
  // Set replaces the type along with the value, so the float stored before cannot be read any
  // more.
  hotspot.Set("__toScale__", std::string("big"));
  EXPECT_THROW(hotspot.GetRuntimeField<float>("__toScale__"), std::bad_any_cast);
}

// A hotspot's pan is a local pan on every kind of panorama, although the
// spherical renderer's conversions take the compass pan: with north set, the
// hotspot still sits where the view at its local pan looks.
TEST(HotSpotPlacementTest, AHotSpotSitsAtItsLocalPanOnEveryKindWithNorthSet) {
  const struct {
    const char* name;
    // The factories add different component types but return the common base, so the checks below
    // are written once.
    std::function<tavrel::renderers::PanoRenderer&(engine::GameObject&)> add;
  } kinds[] = {
      {"cube faces", [](engine::GameObject& o) -> tavrel::renderers::PanoRenderer& {
         return o.AddComponent<tavrel::renderers::CubeFacesPanoRenderer>();
       }},
      {"cubemap", [](engine::GameObject& o) -> tavrel::renderers::PanoRenderer& {
         return o.AddComponent<tavrel::renderers::CubemapPanoRenderer>();
       }},
      {"single-texture cube", [](engine::GameObject& o) -> tavrel::renderers::PanoRenderer& {
         return o.AddComponent<tavrel::renderers::SingleTextureCubeFacesPanoRenderer>();
       }},
      {"sphere", [](engine::GameObject& o) -> tavrel::renderers::PanoRenderer& {
         return o.AddComponent<tavrel::renderers::SphericalPanoRenderer>();
       }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // Declared before the world and therefore destroyed after it, so the capture still exists
    // while the world is torn down.
    engine::LogCapture log;
    engine::World world;
    engine::GameObject& panorama = world.CreateGameObject("Panorama");
    tavrel::renderers::PanoRenderer& renderer = kind.add(panorama);
    auto& manager = panorama.AddComponent<tavrel::hotspots::HotSpotManager>();
    // Starts the components, so the renderer's Pano and the list's container are there for the
    // calls below.
    world.Step(1.0f / 60);
    // The compass pan is the local pan less the north pan, so the hotspot's local 90 is compass
    // 60, which is what LookAt gets below. Mixing up the two would put the hotspot 30 degrees off.
    renderer.pano()->SetNorthPan(30);
    engine::GameObject& marker = world.CreateGameObject("Marker", nullptr, false);
    HotSpot& hotspot = manager.Create(90, 20, &marker);
    ASSERT_NE(hotspot.instance(), nullptr);
    // A positive tilt looks up, which is a negative turn about x. For pan 90 and tilt 20 this
    // gives about (0.94, 0.34, 0), with no share of the north pan.
    const engine::Vector3 along = engine::Quaternion::Euler(-20, 90, 0) * engine::Vector3(0, 0, 1);
    // The direction alone is compared, because the distance to the surface depends on the kind of
    // panorama.
    ExpectNear(glm::normalize(hotspot.instance()->transform().position()), along);
    // On screen it lies where the view at its local pan looks: the centre.
    renderer.pano()->LookAt(90 - 30, 20);
    const engine::Vector2 centre(engine::Screen::Of(world).width() / 2.0f, engine::Screen::Of(world).height() / 2.0f);
    EXPECT_NEAR(hotspot.GetScreenPosition(nullptr).x, centre.x, 0.5f);
    EXPECT_NEAR(hotspot.GetScreenPosition(nullptr).y, centre.y, 0.5f);
  }
}

}  // namespace
