#include <gtest/gtest.h>

#include "engine/render/Screen.h"

#include <stdexcept>

#include "engine/geo/Map.h"
#include "engine/geo/MarkerManager.h"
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
    return Vector3(map->ScreenPoint(GeoPosition::FromVector(marker.position())) - Vector2(100, 50), 0);
  }
  static void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_EQ(actual.z, expected.z);
  }

  GameObject& object;
  Map* map = nullptr;
  MarkerManager* manager = nullptr;
};

TEST_F(MarkerManagerTest, DefaultTemplateMakesAMarkerObjectUnderTheMapAtItsPosition) {
  Marker& marker = manager->Create(4.851f, 45.761f);
  ASSERT_NE(marker.instance(), nullptr);
  EXPECT_EQ(marker.instance()->name(), "Marker");
  EXPECT_EQ(marker.instance()->parent(), &object);
  EXPECT_EQ(marker.position(), Vector2(4.851f, 45.761f));
  EXPECT_EQ(marker.scale(), 1);
  EXPECT_TRUE(marker.enabled());
  ExpectNear(marker.instance()->transform().localPosition(), Expected(marker));
}

TEST_F(MarkerManagerTest, MarkersFollowTheViewAfterTheFrameUpdates) {
  Marker& marker = manager->Create(4.851f, 45.761f);
  map->SetCentreAndZoom({4.852, 45.762}, 16);
  marker.SetPosition({4.853f, 45.763f});
  Step();
  ExpectNear(marker.instance()->transform().localPosition(), Expected(marker));
}

TEST_F(MarkerManagerTest, ScaleAndEnabledReachTheSceneObject) {
  Marker& marker = manager->Create(4.85f, 45.76f);
  marker.SetScale(3);
  EXPECT_EQ(marker.instance()->transform().localScale(), Vector3(3));
  marker.SetEnabled(false);
  EXPECT_FALSE(marker.instance()->activeSelf());
  marker.SetEnabled(true);
  EXPECT_TRUE(marker.instance()->activeSelf());
}

TEST_F(MarkerManagerTest, TemplatesBuildTheSceneObjectAndTheDefaultCanBeReplaced) {
  auto flag = [](const char* name) {
    return [name](engine::Transform& parent) -> GameObject& {
      GameObject& root = parent.world().CreateGameObject(name, &parent);
      parent.world().CreateGameObject("Label", &root.transform());
      return root;
    };
  };
  EXPECT_EQ(manager->Create(4.85f, 45.76f, flag("Church")).instance()->name(), "Church");
  manager->SetDefaultTemplate(flag("Pin"));
  Marker& pin = manager->Create(4.85f, 45.76f);
  EXPECT_EQ(pin.instance()->name(), "Pin");
  EXPECT_EQ(pin.instance()->transform().childCount(), 1);

  EXPECT_THROW(manager->SetDefaultTemplate(nullptr), std::invalid_argument);
  EXPECT_THROW(manager->Create(4.85f, 45.76f, nullptr), std::invalid_argument);
  EXPECT_EQ(manager->markers().size(), 2u);
}

TEST_F(MarkerManagerTest, TapOnAMarkerRaisesItsClick) {
  Marker& marker = manager->Create(4.85f, 45.76f);
  MapElement* clicked = nullptr;
  marker.OnClick.Add([&](MapElement& element) { clicked = &element; });
  const Vector2 at = map->ScreenPoint({4.85f, 45.76f});
  map->OnPointerDown(at);
  map->OnPointerUp(at);
  EXPECT_EQ(clicked, &marker);
}

// Sizes are device-independent units: on a phone's screen of 2.5 pixels a
// unit a marker and its tap area are 2.5 times as many pixels, at once and
// when the screen changes.
TEST_F(MarkerManagerTest, AMarkerIsAsBigOnEveryScreen) {
  Marker& marker = manager->Create(4.85f, 45.76f);
  marker.SetScale(2);
  const Vector2 at = map->ScreenPoint({4.85f, 45.76f});
  struct Case {
    float pixelsPerUnit;
    float tapPixelsAway;
    bool hit;
  };
  const Case cases[] = {{1, 39, true}, {1, 41, false}, {2.5f, 99, true}, {2.5f, 101, false}};
  for (const Case& c : cases) {
    engine::Screen::Of(world).SetDevicePixelRatio(c.pixelsPerUnit);
    Step();
    EXPECT_FLOAT_EQ(marker.instance()->transform().localScale().x, 2 * c.pixelsPerUnit) << c.pixelsPerUnit;
    EXPECT_EQ(marker.HitTest(*map, at + Vector2(c.tapPixelsAway, 0)), c.hit) << c.pixelsPerUnit << " " << c.tapPixelsAway;
  }
}

TEST_F(MarkerManagerTest, RemovingAMarkerDestroysItsSceneObject) {
  Marker& first = manager->Create(4.85f, 45.76f);
  Marker& second = manager->Create(4.86f, 45.77f);
  engine::Ref<GameObject> firstObject(first.instance());
  engine::Ref<Marker> secondMarker(second);
  manager->Remove(first);
  EXPECT_FALSE(firstObject);
  ASSERT_EQ(manager->markers().size(), 1u);
  EXPECT_EQ(manager->markers()[0].get(), &second);
  manager->RemoveAll();
  EXPECT_FALSE(secondMarker);
  EXPECT_EQ(object.transform().childCount(), 0);
}

}  // namespace
