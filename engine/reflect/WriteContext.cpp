/*
 * Writes a reference as its target's name under "$ref", or null without a target.
 */
#include "engine/reflect/WriteContext.h"

#include "engine/core/Object.h"

namespace engine::reflect {

Json WriteContext::WriteReference(const Object* target) {
  if (!target) return nullptr;
  return Json{{"$ref", target->name()}};
}

}  // namespace engine::reflect
