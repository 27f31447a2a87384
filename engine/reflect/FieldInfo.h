#pragma once
// One registered field: its name and how to read it from JSON and write it
// back. The owner pointer is the object seen as the class that declared the
// field (ClassInfo::Cast gives it).
#include <functional>
#include <string>

#include "engine/reflect/Json.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/WriteContext.h"

namespace engine::reflect {

class ClassInfo;

class FieldInfo {
 public:
  using Reader = std::function<void(void* owner, const Json& value, ReadContext& context)>;
  using Writer = std::function<Json(const void* owner, WriteContext& context)>;

  FieldInfo(std::string name, std::string typeName, Reader reader, Writer writer)
      : _name(std::move(name)), _typeName(std::move(typeName)), _reader(std::move(reader)), _writer(std::move(writer)) {}

  const std::string& name() const { return _name; }
  // What the JSON value should be, for messages ("a number").
  const std::string& typeName() const { return _typeName; }

  // The class that declared the field.
  const ClassInfo& owner() const { return *_owner; }

  void Read(void* owner, const Json& value, ReadContext& context) const { _reader(owner, value, context); }
  Json Write(const void* owner, WriteContext& context) const { return _writer(owner, context); }

 private:
  friend class ClassInfo;
  const ClassInfo* _owner = nullptr;
  std::string _name;
  std::string _typeName;
  Reader _reader;
  Writer _writer;
};

}  // namespace engine::reflect
