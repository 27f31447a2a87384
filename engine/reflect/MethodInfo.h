#pragma once
// One invocable method with no argument or one. The argument travels as a
// pointer to its stored form: a Ref<T> for object arguments (pointer,
// reference or Ref), the plain value otherwise.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/reflect/Json.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/WriteContext.h"

namespace engine {

class Object;

namespace reflect {

class ClassInfo;

struct ArgumentInfo {
  std::type_index type;  // of the stored form
  std::string typeName;  // for messages ("a number")
  // Reads a fixed argument from data; references in it resolve later.
  std::function<std::shared_ptr<void>(const Json&, ReadContext&)> read;
  std::function<Json(const void*, WriteContext&)> write;
};

class MethodInfo {
 public:
  using Invoker = std::function<void(void* owner, const void* argument)>;

  MethodInfo(std::string name, std::optional<ArgumentInfo> argument, Invoker invoker)
      : _name(std::move(name)), _argument(std::move(argument)), _invoker(std::move(invoker)) {}

  const std::string& name() const { return _name; }
  int arity() const { return _argument ? 1 : 0; }
  const std::optional<ArgumentInfo>& argument() const { return _argument; }

  // The class that declared the method.
  const ClassInfo& owner() const { return *_owner; }

  // Runs the method on an object of the declaring class (or derived from it).
  // argument: null for a method without one, else a pointer to the stored form.
  void Invoke(Object& object, const void* argument = nullptr) const;

 private:
  friend class ClassInfo;
  const ClassInfo* _owner = nullptr;
  std::string _name;
  std::optional<ArgumentInfo> _argument;
  Invoker _invoker;
};

}  // namespace reflect
}  // namespace engine
