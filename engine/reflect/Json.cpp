/*
 * Writes JSON as text through nlohmann's dump; false leaves non-ASCII characters unescaped.
 */
#include "engine/reflect/Json.h"

namespace engine {

std::string DumpJson(const Json& value, int indent) { return value.dump(indent, ' ', false, Json::error_handler_t::replace); }

}  // namespace engine
