/*
 * Strips the namespace from a spelled type name, looking only before '<' so that template
 * arguments keep theirs.
 */
#include "engine/reflect/ClassBuilder.h"

namespace engine::reflect {

std::string BareName(std::string_view spelled) {
  std::string_view head = spelled.substr(0, spelled.find('<'));
  auto scope = head.rfind("::");
  return std::string(scope == std::string_view::npos ? spelled : spelled.substr(scope + 2));
}

}  // namespace engine::reflect
