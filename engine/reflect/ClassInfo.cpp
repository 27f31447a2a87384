/*
 * Turns JSON into the fields of a registered class and back, and looks up its members through its
 * registered bases. Reading is driven by the JSON's keys, each resolved to a field by name, while
 * writing walks the class hierarchy. Both take a function that gives the address to use for the
 * class owning a field: objects are cast to that class, records pass their own pointer. Problems
 * go to the context and reading carries on with the next key.
 */
#include "engine/reflect/ClassInfo.h"

#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"

namespace engine::reflect {

ClassInfo::ClassInfo(std::string name, std::type_index type, std::vector<std::type_index> bases, Factory factory,
                     Cast cast)
    : _name(std::move(name)),
      _type(type),
      _baseTypes(std::move(bases)),
      _factory(std::move(factory)),
      _cast(std::move(cast)) {}

std::unique_ptr<Object> ClassInfo::Create() const { return _factory ? _factory() : nullptr; }

void* ClassInfo::CastObject(Object& object) const { return _cast ? _cast(object) : nullptr; }

const void* ClassInfo::CastObject(const Object& object) const {
  return _cast ? _cast(const_cast<Object&>(object)) : nullptr;
}

// Bases are looked up in the registry at each call, so a base may be registered after the classes
// derived from it. An unregistered base also cuts off whatever lies above it.
std::vector<const ClassInfo*> ClassInfo::bases() const {
  std::vector<const ClassInfo*> found;
  for (const auto& type : _baseTypes)
    if (const ClassInfo* base = Registry::Instance().Find(type)) found.push_back(base);
  return found;
}

bool ClassInfo::IsA(const ClassInfo& other) const {
  if (this == &other) return true;
  for (const ClassInfo* base : bases())
    if (base->IsA(other)) return true;
  return false;
}

void ClassInfo::AddField(std::unique_ptr<FieldInfo> field) {
  // The owner tells readers, writers and invokers which class the object must be cast to, also
  // when the member is found through a derived class.
  field->_owner = this;
  _fields.push_back(std::move(field));
}

void ClassInfo::AddMethod(std::unique_ptr<MethodInfo> method) {
  method->_owner = this;
  _methods.push_back(std::move(method));
}

void ClassInfo::AddGetter(std::unique_ptr<GetterInfo> getter) {
  getter->_owner = this;
  _getters.push_back(std::move(getter));
}

// Depth first: a class's own field hides a base's of the same name, and among several bases the
// first listed wins.
const FieldInfo* ClassInfo::FindField(std::string_view name) const {
  for (const auto& field : _fields)
    if (field->name() == name) return field.get();
  for (const ClassInfo* base : bases())
    if (const FieldInfo* found = base->FindField(name)) return found;
  return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view name) const {
  for (const auto& method : _methods)
    if (method->name() == name) return method.get();
  for (const ClassInfo* base : bases())
    if (const MethodInfo* found = base->FindMethod(name)) return found;
  return nullptr;
}

const GetterInfo* ClassInfo::FindGetter(std::string_view name) const {
  for (const auto& getter : _getters)
    if (getter->name() == name) return getter.get();
  for (const ClassInfo* base : bases())
    if (const GetterInfo* found = base->FindGetter(name)) return found;
  return nullptr;
}

void ClassInfo::ReadMembers(const std::function<void*(const ClassInfo&)>& ownerView, const Json& json,
                            ReadContext& context) const {
  for (const auto& [key, value] : json.items()) {
    if (!key.empty() && key.front() == '$') continue;
    ReadContext::Scope scope(context, key);
    const FieldInfo* field = FindField(key);
    if (!field) {
      context.Report("unknown field \"" + key + "\" of " + _name);
      continue;
    }
    // The field's accessor casts the untyped pointer back to the class that registered it. A base
    // may sit at another address inside the object, so the view is asked of the field's owner, not
    // of this class.
    field->Read(ownerView(field->owner()), value, context);
  }
}

void ClassInfo::ReadFields(Object& object, const Json& json, ReadContext& context) const {
  ReadMembers([&](const ClassInfo& owner) { return owner.CastObject(object); }, json, context);
  CheckRequired(json, context);
  DeferChecks(object, context);
}

void ClassInfo::AddCheck(Check check) { _checks.push_back(std::move(check)); }

void ClassInfo::AddRequired(std::string field) { _required.push_back(std::move(field)); }

void ClassInfo::CheckRequired(const Json& json, ReadContext& context) const {
  for (const ClassInfo* base : bases()) base->CheckRequired(json, context);
  for (const std::string& name : _required) {
    // An explicit null counts as not set, just like a missing key.
    if (json.contains(name) && !json[name].is_null()) continue;
    const FieldInfo* field = FindField(name);
    context.Report("\"" + name + "\" is not set; " + _name + " needs it (" + (field ? field->typeName() : "a value") + ")");
  }
}

void ClassInfo::DeferChecks(const Object& object, ReadContext& context) const {
  for (const ClassInfo* base : bases()) base->DeferChecks(object, context);
  // The deferred call holds references, so the object, the context and this list of checks must
  // stay in place until it runs.
  for (const Check& check : _checks) context.Defer([&object, &check, &context] { check(object, context); });
}

void ClassInfo::ReadRecordFields(void* record, const Json& json, ReadContext& context) const {
  ReadMembers([&](const ClassInfo&) { return record; }, json, context);
}

void ClassInfo::WriteMembers(const std::function<const void*(const ClassInfo&)>& ownerView, Json& json,
                             WriteContext& context) const {
  // Bases go first, so a derived field of the same name overwrites the base's value, matching the
  // one FindField picks for reading.
  for (const ClassInfo* base : bases()) base->WriteMembers(ownerView, json, context);
  const void* owner = ownerView(*this);
  for (const auto& field : _fields) json[field->name()] = field->Write(owner, context);
}

Json ClassInfo::WriteFields(const Object& object, WriteContext& context) const {
  Json json = Json::object();
  WriteMembers([&](const ClassInfo& owner) { return owner.CastObject(object); }, json, context);
  return json;
}

Json ClassInfo::WriteRecordFields(const void* record, WriteContext& context) const {
  Json json = Json::object();
  WriteMembers([&](const ClassInfo&) { return record; }, json, context);
  return json;
}

// The object must be of the owning class, as the cast otherwise yields null; the argument must
// point to the method's stored argument type.
void MethodInfo::Invoke(Object& object, const void* argument) const {
  _invoker(_owner->CastObject(object), argument);
}

std::shared_ptr<void> GetterInfo::Get(const Object& object) const { return _reader(_owner->CastObject(object)); }

}  // namespace engine::reflect
