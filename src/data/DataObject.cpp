#include "src/data/DataObject.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "src/data/LoadedAssets.h"

namespace promenade {

std::string DataObject::CreateName(std::string_view name) {
  std::string assetName(name);
  for (char& c : assetName)
    if (c == '\0' || c == '/') c = '_';
  return assetName;
}

void DataObject::Keep(std::unique_ptr<DataObject> created, std::string_view name) {
  created->SetName(CreateName(name));
  engine::World::Current().Own(std::move(created));
}

void DataObject::Delete(DataObject& dataObject) {
  // Authored assets belong to the asset store and live as long as the tour;
  // destroying one would pull it from under everything that refers to it.
  if (LoadedAssets::IsStored(dataObject)) {
    engine::LogError("DataObject : can't delete " + dataObject.name() + " because it is a stored asset of the tour");
    return;
  }
  engine::World::Current().DestroyImmediate(dataObject);
}

}  // namespace promenade
