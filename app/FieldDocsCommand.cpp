#include "app/FieldDocsCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/OutputFile.h"
#include "engine/assets/Media.h"
#include "engine/core/Object.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Component.h"
#include "src/data/DataObject.h"

namespace promenade {

namespace {

using engine::reflect::ClassInfo;
using engine::reflect::Registry;

constexpr std::string_view kUsage =
    "Usage: promenade docs [-o FILE]\n"
    "\n"
    "Writes the reference of every class a tour file sets: the fields of data assets,\n"
    "scene components and records, their values and defaults, and the methods a response\n"
    "may call (Markdown, as docs/fields.md).\n"
    "\n"
    "Options:\n"
    "  -o FILE   write it to FILE (default: the standard output)\n";

// References read as what they refer to, not as an id.
class DefaultsWriter : public engine::reflect::WriteContext {
 public:
  engine::Json WriteReference(const engine::Object*) override { return nullptr; }
};

enum class Kind { Asset, Component, Record, Skipped };

Kind KindOf(const ClassInfo& info) {
  const Registry& registry = Registry::Instance();
  if (info.isRecord()) return Kind::Record;
  if (info.IsA(*registry.Of<engine::Component>())) return Kind::Component;
  if (info.IsA(*registry.Of<DataObject>())) return Kind::Asset;
  return Kind::Skipped;  // media are files ($file), objects are the scene format's
}

std::string Anchor(const std::string& name) {
  std::string anchor;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c))) anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return anchor;
}

// Cells hold "|" as "\|".
std::string Cell(std::string_view text) {
  std::string escaped;
  for (char c : text) escaped += c == '|' ? std::string("\\|") : std::string(1, c);
  return escaped;
}

// A colour as tour files most often write it: "#rrggbbaa".
std::string Hex(const engine::Json& rgba) {
  std::string text = "\"#";
  for (const auto& part : rgba) {
    char byte[3];
    std::snprintf(byte, sizeof byte, "%02x", static_cast<int>(std::lround(part.get<double>() * 255)));
    text += byte;
  }
  return text + "\"";
}

void WriteClass(const ClassInfo& info, std::string& text) {
  text += "### " + info.name() + "\n\n";
  std::vector<std::string> bases;
  for (const ClassInfo* base : info.bases()) bases.push_back("[" + base->name() + "](#" + Anchor(base->name()) + ")");
  if (!bases.empty()) {
    text += "Also has the fields of ";
    for (std::size_t i = 0; i < bases.size(); ++i) text += (i ? ", " : "") + bases[i];
    text += ".";
  }
  if (info.isAbstract() && !info.isRecord()) text += std::string(bases.empty() ? "" : " ") + "Not made by itself: a base of others.";
  if (!bases.empty() || (info.isAbstract() && !info.isRecord())) text += "\n\n";

  std::unique_ptr<engine::Object> instance = info.Create();
  DefaultsWriter writer;
  if (!info.fields().empty()) {
    text += "| field | value | default |\n|---|---|---|\n";
    for (const auto& field : info.fields()) {
      std::string fallback;
      if (instance) {
        const engine::Json written = field->Write(field->owner().CastObject(*instance), writer);
        std::string value = field->typeName().starts_with("a colour") ? Hex(written) : engine::DumpJson(written);
        // A long default (a curve, a table of words) is in the class's code.
        fallback = value.size() > 60 ? "(long; see the class)" : "`" + Cell(value) + "`";
      }
      text += "| `" + field->name() + "` | " + Cell(field->typeName()) + " | " + fallback + " |\n";
    }
    text += "\n";
  }
  if (!info.methods().empty()) {
    text += "Methods a response may call: ";
    for (std::size_t i = 0; i < info.methods().size(); ++i) {
      const auto& method = info.methods()[i];
      text += (i ? ", " : "") + std::string("`") + method->name() + "`";
      if (method->argument()) text += " (" + method->argument()->typeName + ")";
    }
    text += ".\n\n";
  }
}

}  // namespace

std::string FieldReference() {
  std::vector<const ClassInfo*> classes = Registry::Instance().classes();
  std::sort(classes.begin(), classes.end(), [](const ClassInfo* a, const ClassInfo* b) { return a->name() < b->name(); });
  std::string text =
      "# Fields of a tour's classes\n\n"
      "Made by `promenade docs -o docs/fields.md` from the classes' registrations (a test\n"
      "checks that this file is current): do not edit it by hand. Each class lists its own\n"
      "fields; the fields of its bases apply as well. A field left out of a tour file keeps\n"
      "its default. docs/tour-format.md says how values are written, docs/recipes.md how\n"
      "to do the common tasks.\n\n";
  const std::pair<Kind, std::string_view> sections[] = {
      {Kind::Asset, "Data assets (files under `assets/`, `{\"$class\": ..., \"$id\": ...}`)"},
      {Kind::Component, "Scene components (`components` of a scene object)"},
      {Kind::Record, "Records (values inside the fields above)"}};
  for (const auto& [kind, title] : sections) {
    text += "## " + std::string(title) + "\n\n";
    for (const ClassInfo* info : classes)
      if (KindOf(*info) == kind) WriteClass(*info, text);
  }
  return text;
}

int RunFieldDocsCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  auto parse = [](int count, char** arguments, std::string& problem) -> std::optional<std::filesystem::path> {
    std::filesystem::path output;
    for (int i = 0; i < count; ++i) {
      if (std::string_view(arguments[i]) == "-o" && i + 1 < count) {
        output = arguments[++i];
      } else {
        problem = ArgumentProblem(arguments[i], {"-o"});
        return std::nullopt;
      }
    }
    return output;
  };
  return RunCommandLine("docs", kUsage, argc, argv, out, err, parse, [&](const std::filesystem::path& output) {
    const std::string text = FieldReference();
    if (output.empty()) {
      out << text;
      return 0;
    }
    if (std::string problem = ReplaceFile(output, text); !problem.empty()) {
      err << "promenade docs: " << problem << "\n";
      return 1;
    }
    return 0;
  });
}

}  // namespace promenade
