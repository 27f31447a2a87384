/*
 * Checks how markers are created, shown, found and removed by a MarkerManager that shares an
 * object with a Map. A marker made from a template owns a scene object under the map's object,
 * placed from the map's view; one made without is a pin until a default template is set. Moves of
 * the view or the marker are checked after a Step. Lookups by rectangle or by tap must agree with
 * the markers' latest positions.
 */
#include <gtest/gtest.h>

#include "engine/render/Screen.h"

#include <stdexcept>

#include "engine/geo/Map.h"
#include "engine/geo/MarkerManager.h"
#include "engine/geo/WebMercator.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::geo::GeoPosition;
using engine::geo::Map;
using engine::geo::MapElement;
using engine::geo::Marker;
using engine::geo::MarkerManager;

// The object is a reference member, so it is bound in the initialiser list, from the world the
// base class has already built.
class MarkerManagerTest : public promenade::testing::WorldTest {
 protected:
  MarkerManagerTest() : object(world.CreateGameObject("Map")) {
    map = &object.AddComponent<Map>();
    manager = &object.AddComponent<MarkerManager>();
    map->SetViewport({100, 50, 800, 600});
    map->SetCentreAndZoom({4.85, 45.76}, 15);
  }
  // Where the marker's scene object should stand: its point in viewport pixels.
  Vector3 Expected(const Marker& marker) const {
    // Scene objects are placed relative to the viewport's corner, so the (100, 50) given to
    // SetViewport is taken off. The two must stay equal.
    return Vector3(map->ScreenPoint(GeoPosition::FromVector(marker.position())) - Vector2(100, 50), 0);
  }
  // The smallest useful template: it creates its root under the given parent and returns it.
  static GameObject& Plain(engine::Transform& parent) { return parent.world().CreateGameObject("Marker", &parent); }
  static void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_EQ(actual.z, expected.z);
  }

  GameObject& object;
  Map* map = nullptr;
  MarkerManager* manager = nullptr;
};

TEST_F(MarkerManagerTest, AMarkerWithoutATemplateIsAPinWithoutASceneObject) {
  Marker& marker = manager->Create(4.851f, 45.761f);
  EXPECT_TRUE(marker.pin());
  EXPECT_EQ(marker.instance(), nullptr);
  EXPECT_EQ(object.transform().childCount(), 0);
  EXPECT_EQ(marker.position(), Vector2(4.851f, 45.761f));
  EXPECT_EQ(marker.scale(), 1);
  EXPECT_TRUE(marker.enabled());
  EXPECT_TRUE(manager->markersWithObjects().empty());
}

TEST_F(MarkerManagerTest, ATemplateMakesAMarkerObjectUnderTheMapAtItsPosition) {
  Marker& marker = manager->Create(4.851f, 45.761f, Plain);
  ASSERT_NE(marker.instance(), nullptr);
  EXPECT_FALSE(marker.pin());
  EXPECT_EQ(marker.instance()->name(), "Marker");
  EXPECT_EQ(marker.instance()->parent(), &object);
  // Checked without a Step, so Create itself must place the object.
  ExpectNear(marker.instance()->transform().localPosition(), Expected(marker));
}

TEST_F(MarkerManagerTest, MarkersFollowTheViewAfterTheFrameUpdates) {
  Marker& marker = manager->Create(4.851f, 45.761f, Plain);
  // View and marker both change before the single Step, and the object must end up where the two
  // together put it.
  map->SetCentreAndZoom({4.852, 45.762}, 16);
  marker.SetPosition({4.853f, 45.763f});
  Step();
  ExpectNear(marker.instance()->transform().localPosition(), Expected(marker));
}

// Both settings reach the object at once, with no Step in between.
TEST_F(MarkerManagerTest, ScaleAndEnabledReachTheSceneObject) {
  Marker& marker = manager->Create(4.85f, 45.76f, Plain);
  marker.SetScale(3);
  EXPECT_EQ(marker.instance()->transform().localScale(), Vector3(3));
  marker.SetEnabled(false);
  EXPECT_FALSE(marker.instance()->activeSelf());
  marker.SetEnabled(true);
  EXPECT_TRUE(marker.instance()->activeSelf());
}

TEST_F(MarkerManagerTest, TemplatesBuildTheSceneObjectAndTheDefaultCanBeReplaced) {
  // Makes a template for a given name. The inner lambda copies the pointer, which stays valid
  // because the names are string literals.
  auto flag = [](const char* name) {
    return [name](engine::Transform& parent) -> GameObject& {
      GameObject& root = parent.world().CreateGameObject(name, &parent);
      parent.world().CreateGameObject("Label", &root.transform());
      return root;
    };
  };
  EXPECT_EQ(manager->Create(4.85f, 45.76f, flag("Church")).instance()->name(), "Church");
  // Applies to markers created from now on without a template of their own.
  manager->SetDefaultTemplate(flag("Pin"));
  Marker& pin = manager->Create(4.85f, 45.76f);
  EXPECT_EQ(pin.instance()->name(), "Pin");
  EXPECT_EQ(pin.instance()->transform().childCount(), 1);

  EXPECT_THROW(manager->SetDefaultTemplate(nullptr), std::invalid_argument);
  EXPECT_THROW(manager->Create(4.85f, 45.76f, nullptr), std::invalid_argument);
  // The refused Create must leave no half-made marker behind: only the church and the pin are
  // listed.
  EXPECT_EQ(manager->markers().size(), 2u);
}

TEST_F(MarkerManagerTest, TapOnAMarkerRaisesItsClick) {
  Marker& marker = manager->Create(4.85f, 45.76f);
  MapElement* clicked = nullptr;
  marker.OnClick.Add([&](MapElement& element) { clicked = &element; });
  // Uses the same float values as Create, so the tap lands on the marker's rounded position.
  const Vector2 at = map->ScreenPoint({4.85f, 45.76f});
  map->OnPointerDown(at);
  map->OnPointerUp(at);
  EXPECT_EQ(clicked, &marker);
}

// Sizes are device-independent units: on a phone's screen of 2.5 pixels a
// unit a marker and its tap area are 2.5 times as many pixels, at once and
// when the screen changes.
TEST_F(MarkerManagerTest, AMarkerIsAsBigOnEveryScreen) {
  Marker& marker = manager->Create(4.85f, 45.76f, Plain);
  marker.SetScale(2);
  const Vector2 at = map->ScreenPoint({4.85f, 45.76f});
  struct Case {
    float pixelsPerUnit;
    float tapPixelsAway;
    bool hit;
  };
  // Reach is 20 units x scale 2 = 40 units, so 40 pixels at ratio 1 and 100 at 2.5. The taps lie
  // one pixel to either side of those limits.
  const Case cases[] = {{1, 39, true}, {1, 41, false}, {2.5f, 99, true}, {2.5f, 101, false}};
  for (const Case& c : cases) {
    engine::Screen::Of(world).SetDevicePixelRatio(c.pixelsPerUnit);
    // The scene object's scale is read after a frame has run with the new ratio.
    Step();
    EXPECT_FLOAT_EQ(marker.instance()->transform().localScale().x, 2 * c.pixelsPerUnit) << c.pixelsPerUnit;
    EXPECT_EQ(marker.HitTest(*map, at + Vector2(c.tapPixelsAway, 0)), c.hit) << c.pixelsPerUnit << " " << c.tapPixelsAway;
  }
}

TEST_F(MarkerManagerTest, RemovingAMarkerDestroysItsSceneObject) {
  Marker& first = manager->Create(4.85f, 45.76f, Plain);
  Marker& second = manager->Create(4.86f, 45.77f);
  // These references turn false when their targets are destroyed, so they can be tested after the
  // removal, when the plain references to the markers no longer may be used.
  engine::Ref<GameObject> firstObject(first.instance());
  engine::Ref<Marker> secondMarker(second);
  manager->Remove(first);
  EXPECT_FALSE(firstObject);
  ASSERT_EQ(manager->markers().size(), 1u);
  EXPECT_EQ(manager->markers()[0].get(), &second);
  // The second marker is a pin without a scene object, so RemoveAll has to cope with that as well.
  manager->RemoveAll();
  EXPECT_FALSE(secondMarker);
  EXPECT_EQ(object.transform().childCount(), 0);
}

// The grid the markers are kept in answers for a projected rectangle with
// every marker in it, in list order, across the antimeridian too, and follows
// moves and removals.
TEST_F(MarkerManagerTest, MarkersNearARectangleComeFromTheGridInListOrder) {
  Marker& east = manager->Create(179.999f, 10);
  Marker& town = manager->Create(4.85f, 45.76f);
  Marker& west = manager->Create(-179.999f, 10);
  Marker& moving = manager->Create(4.85f, 45.76f);
  Marker& removed = manager->Create(4.851f, 45.761f);
  // Created at the town and then moved to another continent: it must leave its old place in the
  // grid, or the town's case would list it.
  moving.SetPosition({-73.98f, 40.75f});
  // Stood 0.001 degrees from the town, well inside that case's rectangle, so a leftover entry
  // would show.
  manager->Remove(removed);
  using engine::geo::WebMercator::Project;
  // Gives the north-west corner and then the south-east one, since projected y grows southward.
  // The world spans 0 to 1 on both axes.
  auto around = [](const GeoPosition& position, double degrees) {
    return std::pair{Project({position.longitude - degrees, position.latitude + degrees}),
                     Project({position.longitude + degrees, position.latitude - degrees})};
  };
  const struct {
    const char* name;
    std::pair<glm::dvec2, glm::dvec2> area;
    // In order of creation. The vectors are compared element by element, so the right markers in
    // another order fail.
    std::vector<const Marker*> expected;
  } cases[] = {
      {"the town", around({4.85, 45.76}, 0.01), {&town}},
      {"the moved marker's new place", around({-73.98, 40.75}, 0.01), {&moving}},
      {"across the antimeridian", {Project({179.99, 10.01}), Project({180.01, 9.99})}, {&east, &west}},
      {"nothing there", around({100, -30}, 1), {}},
      {"the whole world", {{0, 0}, {1, 1}}, {&east, &town, &west, &moving}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(manager->MarkersNear(test.area.first, test.area.second), test.expected) << test.name;
  }
}

TEST_F(MarkerManagerTest, ATapFindsTheTopmostShownMarkerAtItsPlace) {
  const GeoPosition spot = map->PositionAt({400, 300});
  // An offset of 0.01 degrees of longitude is about 233 pixels at zoom 15, far beyond a marker's
  // usual reach of 20.
  auto at = [&](float dx) { return Vector2(static_cast<float>(spot.longitude) + dx, static_cast<float>(spot.latitude)); };
  Marker& below = manager->Create(at(0).x, at(0).y);
  Marker& above = manager->Create(at(0).x, at(0).y);
  Marker& moved = manager->Create(at(0.01f).x, at(0.01f).y);
  EXPECT_EQ(manager->MarkerAt(*map, {400, 300}), &above);
  above.SetEnabled(false);
  EXPECT_EQ(manager->MarkerAt(*map, {400, 300}), &below);
  // Created last, so it is on top as soon as it shares the place with the others.
  moved.SetPosition(at(0));
  EXPECT_EQ(manager->MarkerAt(*map, {400, 300}), &moved) << "found at its new place";
  moved.SetPosition(at(-0.01f));
  below.SetScale(40);  // 800 pixels of reach
  // About 466 pixels from the enlarged marker, inside its reach, while 0.2 degrees is about 4,660
  // and outside. The search has to look as far as the largest marker reaches, not just around the
  // tap.
  EXPECT_EQ(manager->MarkerAt(*map, map->ScreenPoint({spot.longitude + 0.02, spot.latitude})), &below);
  EXPECT_EQ(manager->MarkerAt(*map, map->ScreenPoint({spot.longitude + 0.2, spot.latitude})), nullptr);

  // Removed by its own click, and moved after that by the same handler: it
  // stays out of the grid.
  moved.OnClick.Add([&](MapElement&) {
    manager->Remove(moved);
    moved.SetPosition(at(0));
  });
  const Vector2 movedAt = map->ScreenPointOfProjected(moved.projected());
  map->OnPointerDown(movedAt);
  map->OnPointerUp(movedAt);
  // The disabled marker is listed too: this lookup goes by place, whereas MarkerAt passes over
  // disabled ones.
  EXPECT_EQ(manager->MarkersNear({0, 0}, {1, 1}), (std::vector<const Marker*>{&below, &above}));
}

}  // namespace
