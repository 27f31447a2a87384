/*
 * Makes, names and destroys run-time assets. Both Create forms end in Keep, which names the
 * object, lists it in the asset store and hands ownership to the current World; callers get only a
 * reference. Delete works on the World current at its own call and turns stored assets away.
 */
#include "src/data/DataObject.h"

#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/assets/AssetStore.h"

namespace promenade {

// "maps/old" becomes "maps_old". Names are not made unique: "a/b" and "a_b" give the same result.
std::string DataObject::CreateName(std::string_view name) {
  std::string assetName(name);
  for (char& c : assetName)
    if (c == '\0' || c == '/') c = '_';
  return assetName;
}

engine::Ref<DataObject> DataObject::Create(const engine::reflect::ClassInfo& type, std::string_view name) {
  const auto* dataObject = engine::reflect::Registry::Instance().Of<DataObject>();
  // DataObject itself is excluded by the identity test, leaving strict subtypes only.
  if (&type == dataObject || !type.IsA(*dataObject)) {
    engine::LogError("DataObject : could not create object of type " + type.name() + " because it doesn't inherit from DataObject");
    return {};
  }
  std::unique_ptr<engine::Object> created = type.Create();
  if (!created) {
    engine::LogError("DataObject : could not create object of type " + type.name() + " because it is abstract");
    return {};
  }
  // The IsA test above is what makes this downcast valid; the released pointer goes straight into
  // a new owner.
  return Adopt(std::unique_ptr<DataObject>(static_cast<DataObject*>(created.release())), name);
}

void DataObject::Keep(std::unique_ptr<DataObject> created, std::string_view name) {
  created->SetName(CreateName(name));
  engine::World& world = engine::World::Current();
  // Must come before Own, since moving created away leaves it null.
  engine::AssetStore::Of(world).AddRunTime(*created);
  world.Own(std::move(created));
}

void DataObject::Delete(DataObject& dataObject) {
  // Authored assets belong to the asset store and live as long as the tour;
  // destroying one would pull it from under everything that refers to it.
  engine::World& world = engine::World::Current();
  if (engine::AssetStore::Of(world).IsStored(dataObject)) {
    engine::LogError("DataObject : can't delete " + dataObject.name() + " because it is a stored asset of the tour");
    return;
  }
  // The object is gone after this, so the caller's reference must not be used again.
  world.DestroyImmediate(dataObject);
}

}  // namespace promenade

REFLECT_CLASS(promenade::DataObject);
