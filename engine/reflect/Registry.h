#pragma once
// The type registry: every class and enumeration registered with
// REFLECT_CLASS / REFLECT_RECORD / REFLECT_ENUM, found by name or C++ type.
// Registrations are code, so there is one registry for the process.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/EnumInfo.h"

namespace engine::reflect {

class Registry {
 public:
  static Registry& Instance();

  // Registering a second class under a name, or a C++ type twice, is a
  // programming error and throws std::logic_error.
  ClassInfo& Add(std::unique_ptr<ClassInfo> info);
  EnumInfo& AddEnum(std::type_index type, std::unique_ptr<EnumInfo> info);

  const ClassInfo* Find(std::string_view name) const;
  const ClassInfo* Find(std::type_index type) const;
  template <class T>
  const ClassInfo* Of() const {
    return Find(std::type_index(typeid(T)));
  }
  // The registered class of an object's dynamic type, or of its nearest
  // registered base when the type itself is not registered.
  const ClassInfo* ClassOf(const Object& object) const;
  const EnumInfo* FindEnum(std::type_index type) const;

  // Role-qualified names ending in "." + name ("actions.SetPanTilt" for "SetPanTilt").
  std::vector<std::string> QualifiedNamesOf(std::string_view bareName) const;
  std::vector<const ClassInfo*> classes() const;

 private:
  std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> _byName;
  std::map<std::type_index, ClassInfo*> _byType;
  std::map<std::type_index, std::unique_ptr<EnumInfo>> _enums;
};

}  // namespace engine::reflect
