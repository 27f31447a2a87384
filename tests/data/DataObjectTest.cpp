/*
 * These tests fix how data objects are named, created from a C++ type or from a registered class,
 * and destroyed. Names pass through CreateName first, so the created asset carries the cleaned
 * name. The fixture's world supplies the asset store that creation adds to and the log that
 * refusals are written to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/reflect/Registry.h"
#include "src/data/DataObject.h"
#include "src/data/StringVariable.h"
#include "tests/support/WorldTest.h"

namespace promenade {
namespace {

TEST(DataObject, CreateNameReplacesWhatFileNamesMayNotHold) {
  using namespace std::string_literals;
  struct Case {
    std::string name, expected;
  };
  // The s suffix keeps the zero character inside the string: six characters go in, and the zero
  // and both slashes each become one underscore, giving a_b__c. Spaces and accented letters pass
  // unchanged.
  for (const auto& [name, expected] : {Case{"Place/Market", "Place_Market"}, Case{"Pont Neuf", "Pont Neuf"},
                                       Case{"a\0b//c"s, "a_b__c"}, Case{"Église", "Église"}})
    EXPECT_EQ(DataObject::CreateName(name), expected);
}

class DataObjectTest : public testing::WorldTest {};

TEST_F(DataObjectTest, CreateMakesANamedRunTimeAssetThatDeleteDestroysAtOnce) {
  engine::Ref<StringVariable> created = DataObject::Create<StringVariable>("feature/1");
  ASSERT_TRUE(created);
  EXPECT_EQ(created->name(), "feature_1");
  EXPECT_EQ(engine::AssetStore::Of(world).FindFirst<StringVariable>(), created.get()) << "known to the store";
  DataObject::Delete(*created);
  // The Ref turns false by itself once its object is destroyed, so no frame step is needed before
  // this check.
  EXPECT_FALSE(created) << "deleted immediately, not at the end of the frame";
}

TEST_F(DataObjectTest, CreateByRegisteredTypeMakesOnlyConcreteDataObjects) {
  const auto& registry = engine::reflect::Registry::Instance();
  engine::Ref<DataObject> created = DataObject::Create(*registry.Find("StringVariable"), "Label");
  ASSERT_NE(dynamic_cast<StringVariable*>(created.get()), nullptr);
  EXPECT_EQ(created->name(), "Label");
  // Three ways to be refused: a class outside the hierarchy, the base class itself, and a derived
  // class that is abstract. Each returns an empty reference and logs one error.
  for (const char* refused : {"EventListener", "DataObject", "Variable<float>"})
    EXPECT_FALSE(DataObject::Create(*registry.Find(refused), "x")) << refused;
  EXPECT_EQ(log.Lines(engine::LogLevel::Error),
            (std::vector<std::string>{
                "DataObject : could not create object of type EventListener because it doesn't inherit from DataObject",
                "DataObject : could not create object of type DataObject because it doesn't inherit from DataObject",
                "DataObject : could not create object of type Variable<float> because it is abstract"}));
}

}  // namespace
}  // namespace promenade
