/*
 * Gives each object a process-wide unique id and a separately allocated liveness flag. References
 * share the flag, so they can still test it after the object's memory is gone.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <typeinfo>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

Object::Object(std::string name)
    : _name(std::move(name)), _instanceId(nextInstanceId++), _liveness(std::make_shared<detail::Liveness>()) {}

Object::~Object() { _liveness->alive = false; }

// Object is polymorphic, so typeid gives the derived type even through a base reference.
std::string Object::TypeName() const { return ShortTypeName(typeid(*this)); }

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Scopes are stripped only before the first '<': engine::Ref<engine::Pano> becomes
  // Ref<engine::Pano>.
  auto templateStart = full.find('<');
  std::string head = full.substr(0, templateStart);
  auto lastScope = head.rfind("::");
  std::string shortName = lastScope == std::string::npos ? head : head.substr(lastScope + 2);
  return templateStart == std::string::npos ? shortName : shortName + full.substr(templateStart);
}

}  // namespace engine
