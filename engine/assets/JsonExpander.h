#pragma once
// Expands the generic parts of a tour file before it is read, so one scene
// can serve any tour's content:
//
//   {"$forEach": {"class": C, "where": {...}, "orderBy": field}, "as": name, "each": <any JSON>}
//   {"$forEach": {"items": [...], "class": C, "where": {...}, "orderBy": field}, "as": name, "each": ...}
//
// stands, as an element of a list, for one copy of "each" per matching data
// asset of class C (or derived), or per element of "items" (an element
// {"$ref": id} stands for that asset; with "class", only assets of it are
// kept). "where" keeps the matches whose field equals the value given, or is
// one of a list given as {"$in": [...]}; "orderBy" sorts them by a field
// (load order otherwise).
//
// In every string, "${name.path}" reads a value: name is an "as" name or one
// of the names given to the expander (the tour's look, the tour itself); the
// path walks fields, keys and list positions ("${poi.coordinates.0}"); "$id"
// is an asset's id. A string that is exactly one ${...} takes the value's JSON
// (numbers stay numbers), or its text with "|text" ("${poi.index|text}");
// elsewhere the value is written into the text.
// Problems are reported at the place in the file they come from.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/reflect/JsonDocument.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

namespace reflect {
class ClassInfo;
}

class JsonExpander {
 public:
  using Names = std::map<std::string, Json, std::less<>>;
  // The data assets that are instances of a class, in load order, each as an
  // object of its fields with "$id" and "$class".
  using AssetsOf = std::function<std::vector<Json>(const reflect::ClassInfo&)>;
  // One data asset by id, in the same form; null when there is none.
  using AssetNamed = std::function<Json(const std::string&)>;

  JsonExpander(Names names, AssetsOf assetsOf, AssetNamed assetNamed, reflect::ReadContext& context)
      : _names(std::move(names)), _assetsOf(std::move(assetsOf)), _assetNamed(std::move(assetNamed)), _context(context) {}

  // Whether a value holds anything to expand.
  static bool NeedsExpansion(const Json& value);

  // The expanded document; the context's file and lines are the source's.
  reflect::JsonDocument Expand(const reflect::JsonDocument& source);

  // The fields of data assets that "${name.field}" read so far, as
  // {"$id", "field"}: what a template reads of them.
  const std::set<std::pair<std::string, std::string>>& assetFieldsRead() const { return _assetFieldsRead; }

 private:
  Json Value(const Json& in, const std::string& outPath);
  void ElementsOf(const Json& element, Json& out, const std::string& outPath);
  std::vector<Json> Matches(const Json& query);
  std::vector<Json> Candidates(const Json& query);
  bool Keeps(const Json& candidate, const Json& where);
  Json Substituted(const Json& in);
  Json Text(const std::string& text);
  const Json* Lookup(const std::string& reference);
  void Record(const std::string& outPath);

  Names _names;
  AssetsOf _assetsOf;
  AssetNamed _assetNamed;
  reflect::ReadContext& _context;
  const reflect::JsonLines* _sourceLines = nullptr;
  reflect::JsonLines _lines;
  std::set<std::pair<std::string, std::string>> _assetFieldsRead;
};

}  // namespace engine
