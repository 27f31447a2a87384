#pragma once
// A read context whose references are {"$ref": name} among a few objects, as
// the asset store resolves ids.
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/ReadContext.h"

namespace promenade::testing {

class NamedContext : public engine::reflect::ReadContext {
 public:
  NamedContext(engine::Problems& problems, std::vector<engine::Object*> objects)
      : ReadContext(problems), _objects(std::move(objects)) {}

 protected:
  engine::reflect::Resolution Resolve(const engine::Json& reference, const engine::reflect::ReferenceSlot&) override {
    if (!reference.is_object() || !reference.contains("$ref")) return {nullptr, "expected {\"$ref\": name}"};
    for (engine::Object* object : _objects)
      if (object->name() == reference["$ref"]) return {object, ""};
    return {nullptr, "no object named " + reference["$ref"].dump()};
  }

 private:
  std::vector<engine::Object*> _objects;
};

}  // namespace promenade::testing
