#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/WorldTest.h"

namespace {

struct Body : engine::Component {
  using UniqueComponent = Body;
};
// Every kind of wheel needs a body, and an object takes one wheel of any kind.
struct Wheel : engine::Component {
  using RequiredComponent = Body;
  using UniqueComponent = Wheel;
  bool bodyFoundOnEnable = false;
  void OnEnable() override { bodyFoundOnEnable = GetComponent<Body>() != nullptr; }
};
struct SpokedWheel : Wheel {};

using ComponentRequirementsTest = promenade::testing::WorldTest;

TEST_F(ComponentRequirementsTest, ARequiredComponentIsAddedFirstAndOnlyWhenMissing) {
  engine::GameObject& bare = world.CreateGameObject("Bare");
  auto& wheel = bare.AddComponent<SpokedWheel>();
  EXPECT_TRUE(wheel.bodyFoundOnEnable);
  ASSERT_EQ(bare.components().size(), 3u);
  EXPECT_NE(dynamic_cast<Body*>(bare.components()[1].get()), nullptr) << "the body comes before the wheel";

  engine::GameObject& built = world.CreateGameObject("Built");
  built.AddComponent<Body>();
  built.AddComponent<Wheel>();
  EXPECT_EQ(built.GetComponents<Body>().size(), 1u);
}

TEST_F(ComponentRequirementsTest, ASecondUniqueComponentIsRefusedAndNothingIsAdded) {
  engine::GameObject& object = world.CreateGameObject("Cart");
  object.AddComponent<Wheel>();
  const std::size_t before = object.components().size();
  try {
    object.AddComponent<SpokedWheel>();
    ADD_FAILURE() << "a second wheel was added";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "Can't add SpokedWheel to \"Cart\": it already has a Wheel");
  }
  EXPECT_THROW(object.AddComponent<Body>(), std::logic_error);
  EXPECT_EQ(object.components().size(), before);
}

}  // namespace
