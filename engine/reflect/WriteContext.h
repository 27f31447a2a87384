#pragma once
// What writing objects to JSON needs besides the objects: how a reference is
// written. The asset store writes the tour-file forms; the cloner its own.
#include "engine/reflect/Json.h"

namespace engine {

class Object;

namespace reflect {

class WriteContext {
 public:
  virtual ~WriteContext() = default;
  // Null for none; by default {"$ref": name}.
  virtual Json WriteReference(const Object* target);
};

}  // namespace reflect
}  // namespace engine
