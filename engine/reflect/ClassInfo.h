#pragma once
// A registered class: name, base classes, factory, fields and methods. Object
// classes (scene components, assets, media) are made by name; records (plain
// structs held inside them) are read in place.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/GetterInfo.h"
#include "engine/reflect/MethodInfo.h"

namespace engine {

class Object;

namespace reflect {

class ClassInfo {
 public:
  using Factory = std::function<std::unique_ptr<Object>()>;
  using Cast = std::function<void*(Object&)>;
  // Tests an object once it has been read whole (references resolved) and
  // reports what is wrong through the context, at the object's JSON path.
  using Check = std::function<void(const Object&, ReadContext&)>;

  ClassInfo(std::string name, std::type_index type, std::vector<std::type_index> bases, Factory factory, Cast cast);

  const std::string& name() const { return _name; }
  std::type_index type() const { return _type; }
  // Records are plain structs, not engine objects.
  bool isRecord() const { return !_cast; }
  bool isAbstract() const { return !_factory; }

  // A new instance, or null for abstract classes and records.
  std::unique_ptr<Object> Create() const;
  // The object seen as this class, or null when it is not one.
  void* CastObject(Object& object) const;
  const void* CastObject(const Object& object) const;

  // The registered base classes (unregistered ones are left out).
  std::vector<const ClassInfo*> bases() const;
  bool IsA(const ClassInfo& other) const;

  // Own fields and methods first, then those of the bases.
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  const GetterInfo* FindGetter(std::string_view name) const;
  const std::vector<std::unique_ptr<FieldInfo>>& fields() const { return _fields; }
  const std::vector<std::unique_ptr<MethodInfo>>& methods() const { return _methods; }

  void AddField(std::unique_ptr<FieldInfo> field);
  void AddMethod(std::unique_ptr<MethodInfo> method);
  void AddGetter(std::unique_ptr<GetterInfo> getter);
  void AddCheck(Check check);
  // A field the class cannot work without (a reference its code follows
  // unchecked): a description that leaves it out or null is a problem.
  void AddRequired(std::string field);

  // Reads every key of a JSON object that does not start with '$' into the
  // field of that name; unknown names and required fields left out are
  // reported. The checks of the class
  // and its bases run once the reading is finished.
  void ReadFields(Object& object, const Json& json, ReadContext& context) const;
  void ReadRecordFields(void* record, const Json& json, ReadContext& context) const;
  // Every field, bases first.
  Json WriteFields(const Object& object, WriteContext& context) const;
  Json WriteRecordFields(const void* record, WriteContext& context) const;

 private:
  void ReadMembers(const std::function<void*(const ClassInfo&)>& ownerView, const Json& json, ReadContext& context) const;
  void WriteMembers(const std::function<const void*(const ClassInfo&)>& ownerView, Json& json, WriteContext& context) const;
  void DeferChecks(const Object& object, ReadContext& context) const;
  void CheckRequired(const Json& json, ReadContext& context) const;

  std::string _name;
  std::type_index _type;
  std::vector<std::type_index> _baseTypes;
  Factory _factory;
  Cast _cast;
  std::vector<std::unique_ptr<FieldInfo>> _fields;
  std::vector<std::unique_ptr<MethodInfo>> _methods;
  std::vector<std::unique_ptr<GetterInfo>> _getters;
  std::vector<Check> _checks;
  std::vector<std::string> _required;
};

}  // namespace reflect
}  // namespace engine
