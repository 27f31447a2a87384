/*
 * Checks that a component can add what it needs, or refuse to be added, from its BeforeAdded hook.
 * Body and Wheel each refuse a second of their kind, and Wheel also brings in a Body when the
 * object has none. The tests add them both by type and as ready-made objects, and look at which
 * components the object holds afterwards and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "tests/support/WorldTest.h"

namespace {

struct Body : engine::Component {
  void BeforeAdded(engine::GameObject& object) override { engine::RefuseSecond<Body>(object, *this); }
};
// Every kind of wheel needs a body, and an object takes one wheel of any kind.
struct Wheel : engine::Component {
  bool bodyFoundOnEnable = false;
  // The refusal comes first because it throws: a wheel that is turned away must not leave a new
  // Body behind.
  void BeforeAdded(engine::GameObject& object) override {
    engine::RefuseSecond<Wheel>(object, *this);
    if (!object.GetComponent<Body>()) object.AddComponent<Body>();
  }
  void OnEnable() override { bodyFoundOnEnable = GetComponent<Body>() != nullptr; }
};
// Inherits the hook that checks for Wheel, not for its own type, so it also clashes with a plain
// Wheel.
struct SpokedWheel : Wheel {};

using ComponentRequirementsTest = promenade::testing::WorldTest;

TEST_F(ComponentRequirementsTest, ANeededComponentIsAddedFirstAndOnlyWhenMissing) {
  engine::GameObject& bare = world.CreateGameObject("Bare");
  auto& wheel = bare.AddComponent<SpokedWheel>();
  EXPECT_TRUE(wheel.bodyFoundOnEnable);
  // Three are the one the object started with, the Body and the wheel. The Body is added while the
  // wheel is still waiting in BeforeAdded, so it takes index 1.
  ASSERT_EQ(bare.components().size(), 3u);
  EXPECT_NE(dynamic_cast<Body*>(bare.components()[1].get()), nullptr) << "the body comes before the wheel";

  engine::GameObject& built = world.CreateGameObject("Built");
  built.AddComponent<Body>();
  built.AddComponent(std::make_unique<Wheel>());  // as a scene loader adds by class name
  EXPECT_EQ(built.GetComponents<Body>().size(), 1u);
  EXPECT_EQ(built.GetComponents<Wheel>().size(), 1u);
}

TEST_F(ComponentRequirementsTest, ARefusedComponentIsNotAdded) {
  engine::GameObject& object = world.CreateGameObject("Cart");
  object.AddComponent<Wheel>();
  const std::size_t before = object.components().size();
  try {
    object.AddComponent<SpokedWheel>();
    ADD_FAILURE() << "a second wheel was added";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "Can't add SpokedWheel to \"Cart\": it already has a Wheel");
  }
  EXPECT_THROW(object.AddComponent(std::make_unique<Body>()), std::logic_error);
  // Both refused additions, the wheel and the second Body, left the count as it was.
  EXPECT_EQ(object.components().size(), before);
}

}  // namespace
