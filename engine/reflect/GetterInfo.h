#pragma once
// A value an object hands out through a getter, registered so that a
// persistent call can take it as its argument when the call runs (a content
// variable's attached video handed to a video player's Play). The value comes
// in the stored form of method arguments (engine/reflect/Argument.h), so the
// two are matched by type; an optional getter's none reads as the empty value.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/reflect/Json.h"
#include "engine/reflect/WriteContext.h"

namespace engine {

class Object;

namespace reflect {

class ClassInfo;

class GetterInfo {
 public:
  using Reader = std::function<std::shared_ptr<void>(const void* owner)>;
  using Writer = std::function<Json(const void* value, WriteContext& context)>;

  GetterInfo(std::string name, std::type_index type, std::string typeName, Reader reader, Writer writer)
      : _name(std::move(name)),
        _type(type),
        _typeName(std::move(typeName)),
        _reader(std::move(reader)),
        _writer(std::move(writer)) {}

  const std::string& name() const { return _name; }
  std::type_index type() const { return _type; }
  // For messages ("a reference to a VideoClip").
  const std::string& typeName() const { return _typeName; }
  const ClassInfo& owner() const { return *_owner; }

  // Reads the value from an object of the declaring class (or derived from it).
  std::shared_ptr<void> Get(const Object& object) const;
  // The value as data writes it (for a scenario's checks).
  Json Write(const Object& object, WriteContext& context) const { return _writer(Get(object).get(), context); }

 private:
  friend class ClassInfo;
  const ClassInfo* _owner = nullptr;
  std::string _name;
  std::type_index _type;
  std::string _typeName;
  Reader _reader;
  Writer _writer;
};

}  // namespace reflect
}  // namespace engine
