#pragma once
// Base of every data asset of the app: contents, panoramas, variables,
// events, map layers and features, the localization settings. Authored
// assets belong to the asset store; those made at run time with Create
// belong to whoever made them, who destroys them with Delete.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine::reflect {
class ClassInfo;
}

namespace promenade {

class Event;

class DataObject : public engine::Object {
 public:
  // The event that setting this asset's value raises (a variable's), if any.
  virtual Event* changeEvent() const { return nullptr; }

  // A run-time asset of the given registered type named CreateName(name),
  // kept by the current World until Delete and known to its asset store. Logs an error and gives none when
  // the type is not a strict subtype of DataObject or cannot be made.
  static engine::Ref<DataObject> Create(const engine::reflect::ClassInfo& type, std::string_view name);
  template <class T>
  static engine::Ref<T> Create(std::string_view name) {
    static_assert(std::is_base_of_v<DataObject, T> && !std::is_same_v<DataObject, T>,
                  "DataObject::Create makes subtypes of DataObject");
    return Adopt(std::make_unique<T>(), name);
  }
  // Destroys a run-time asset at once; a stored asset is refused with an error.
  static void Delete(DataObject& dataObject);

  // The asset name made from `name`: characters that file names may not hold
  // (NUL and '/') become '_'. (An implementation detail of Create, public for
  // the authoring tools.)
  static std::string CreateName(std::string_view name);

 protected:
  DataObject() = default;

 private:
  template <class T>
  static engine::Ref<T> Adopt(std::unique_ptr<T> created, std::string_view name) {
    T& asset = *created;
    Keep(std::move(created), name);
    return engine::Ref<T>(asset);
  }
  static void Keep(std::unique_ptr<DataObject> created, std::string_view name);
};

}  // namespace promenade
