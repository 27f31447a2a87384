#pragma once
// The registered class a description names with "$class", or null after
// reporting what is wrong (missing, unknown, ambiguous between roles).
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

const reflect::ClassInfo* DescribedClass(const Json& description, reflect::ReadContext& context);

// The class of a bare or role-qualified name, or null with the message in error.
const reflect::ClassInfo* ClassNamed(std::string_view name, std::string& error);

}  // namespace engine
