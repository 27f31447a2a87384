#include "src/data/DataObject.h"

#include "engine/scene/World.h"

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

void DataObject::Delete(DataObject& dataObject) { engine::World::Current().DestroyImmediate(dataObject); }

}  // namespace promenade
