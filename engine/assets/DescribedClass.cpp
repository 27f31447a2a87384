/*
 * Looks up the class a JSON description asks for and turns a failed lookup into a message, which
 * DescribedClass reports through its read context and ClassNamed hands back in error.
 */
#include "engine/assets/DescribedClass.h"

#include "engine/reflect/Registry.h"

namespace engine {

const reflect::ClassInfo* ClassNamed(std::string_view name, std::string& error) {
  const auto& registry = reflect::Registry::Instance();
  if (const reflect::ClassInfo* info = registry.Find(name)) return info;
  std::vector<std::string> qualified = registry.QualifiedNamesOf(name);
  // A failed Find has two causes, and the qualified names separate them: none means the name is
  // unknown, while names P and Q end the message with "write P or Q".
  if (qualified.empty()) {
    error = "unknown class \"" + std::string(name) + "\"";
  } else {
    error = "the class name \"" + std::string(name) + "\" is shared by several roles: write ";
    for (std::size_t i = 0; i < qualified.size(); ++i) error += (i ? " or " : "") + qualified[i];
  }
  return nullptr;
}

const reflect::ClassInfo* DescribedClass(const Json& description, reflect::ReadContext& context) {
  if (!description.contains("$class") || !description["$class"].is_string()) {
    reflect::ReadContext::Scope scope(context, "$class");
    // A missing "$class" is reported as a null value, a non-string one as the value found.
    context.Expected("a class name", description.contains("$class") ? description["$class"] : Json(nullptr));
    return nullptr;
  }
  std::string error;
  const reflect::ClassInfo* info = ClassNamed(description["$class"].get<std::string>(), error);
  if (!info) {
    reflect::ReadContext::Scope scope(context, "$class");
    context.Report(error);
  }
  return info;
}

}  // namespace engine
