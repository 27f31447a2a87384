/*
 * Rewrites a JSON tree, replacing its $forEach elements and "${...}" strings. Value copies the
 * tree downwards, gives list elements to ElementsOf, which may append none, one or many, and
 * passes strings through Text. For a $forEach, Matches picks the values and each one is bound in
 * _names while "each" is expanded, so Lookup sees the innermost binding. The context's path
 * follows the source while outPath follows the result, and Record ties the two together. A problem
 * is reported and expansion goes on.
 */
#include "engine/assets/JsonExpander.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/assets/DescribedClass.h"
#include "engine/reflect/JsonLines.h"
#include "engine/reflect/Registry.h"

namespace engine {

using Scope = reflect::ReadContext::Scope;

namespace {

constexpr const char* kForEach = "$forEach";
constexpr const char* kAsText = "|text";

bool IsForEach(const Json& value) { return value.is_object() && value.contains(kForEach); }

// The value at a dotted path inside a value ("coordinates.0"), or null.
const Json* Walk(const Json& from, const std::string& path) {
  // An empty path gives the value itself. For "coordinates.0" start moves from 0 to 12, giving the
  // steps "coordinates" and "0".
  const Json* at = &from;
  std::size_t start = 0;
  while (start <= path.size() && !path.empty()) {
    std::size_t dot = path.find('.', start);
    std::string step = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (at->is_object()) {
      auto found = at->find(step);
      if (found == at->end()) return nullptr;
      at = &*found;
    } else if (at->is_array() && !step.empty() && std::all_of(step.begin(), step.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
      std::size_t index = std::stoul(step);
      // Checked before indexing, because operator[] on a const list does not check the position
      // itself.
      if (index >= at->size()) return nullptr;
      at = &(*at)[index];
    } else {
      return nullptr;
    }
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return at;
}

bool IsReference(const Json& item) { return item.is_object() && item.size() == 1 && item.contains("$ref") && item["$ref"].is_string(); }

}  // namespace

// Stops at the first find. Object keys are not searched for "${", as Value copies them unchanged.
bool JsonExpander::NeedsExpansion(const Json& value) {
  if (value.is_string()) return value.get_ref<const std::string&>().find("${") != std::string::npos;
  if (value.is_object()) {
    if (value.contains(kForEach)) return true;
    for (const auto& [key, member] : value.items())
      if (NeedsExpansion(member)) return true;
  }
  if (value.is_array())
    for (const Json& element : value)
      if (NeedsExpansion(element)) return true;
  return false;
}

reflect::JsonDocument JsonExpander::Expand(const reflect::JsonDocument& source) {
  _sourceLines = &source.lines;
  // Lines start afresh for each document, while _names and _assetFieldsRead carry over from call
  // to call.
  _lines = reflect::JsonLines();
  reflect::JsonDocument expanded;
  if (IsForEach(source.root)) {
    _context.Report("a $forEach stands for elements of a list; here it is the whole file");
    expanded.root = nullptr;
  } else {
    expanded.root = Value(source.root, "");
  }
  expanded.lines = std::move(_lines);
  return expanded;
}

// Three copies of one "each" give three output paths that share one source place.
void JsonExpander::Record(const std::string& outPath) { _lines.Add(outPath, _sourceLines->PlaceOf(_context.path())); }

Json JsonExpander::Value(const Json& in, const std::string& outPath) {
  Record(outPath);
  if (in.is_string()) return Text(in.get<std::string>());
  if (in.is_array()) {
    Json out = Json::array();
    for (std::size_t i = 0; i < in.size(); ++i) {
      Scope at(_context, i);
      ElementsOf(in[i], out, outPath);
    }
    return out;
  }
  if (!in.is_object()) return in;
  // Only the member of an object can get here with a $forEach: Expand and ElementsOf filter it out
  // before they call Value.
  if (in.contains(kForEach)) {
    _context.Report("a $forEach stands for elements of a list; put it inside [...]");
    return nullptr;
  }
  Json out = Json::object();
  for (const auto& [key, member] : in.items()) {
    Scope at(_context, key);
    out[key] = Value(member, outPath + "/" + reflect::EscapePointerToken(key));
  }
  return out;
}

// Appends what one source element stands for. Unknown keys are reported but the copies are still
// made; a bad "as" or a missing "each" adds nothing.
void JsonExpander::ElementsOf(const Json& element, Json& out, const std::string& outPath) {
  if (!IsForEach(element)) {
    // The position counts what is already written: after a leading $forEach with three matches,
    // source element 1 lands at 3.
    out.push_back(Value(element, outPath + "/" + std::to_string(out.size())));
    return;
  }
  for (const auto& [key, member] : element.items())
    if (key != kForEach && key != "as" && key != "each") {
      Scope at(_context, key);
      _context.Report("unknown key \"" + key + "\" of a $forEach; expected $forEach, as, each");
    }
  const Json* name = element.contains("as") ? &element["as"] : nullptr;
  if (!name || !name->is_string() || name->get<std::string>().empty()) {
    Scope at(_context, "as");
    return _context.Expected("the name the copies read their match by (\"as\": \"poi\")", name ? *name : Json(nullptr));
  }
  if (!element.contains("each")) return _context.Report("missing \"each\": the JSON copied for every match");
  std::vector<Json> matches;
  {
    Scope at(_context, kForEach);
    // Runs before "as" is bound, so the query can read outer names but not its own match.
    matches = Matches(element[kForEach]);
  }
  Scope at(_context, "each");
  const std::string as = name->get<std::string>();
  const auto outer = _names.find(as);
  // A copy, because the loop overwrites the entry that outer points to.
  const std::optional<Json> hidden = outer == _names.end() ? std::nullopt : std::optional<Json>(outer->second);
  for (Json& match : matches) {
    _names[as] = std::move(match);
    // Recursing here, not calling Value, lets "each" be a $forEach itself: two outer matches with
    // three inner ones each append six elements to the same list.
    ElementsOf(element["each"], out, outPath);
  }
  // Gives the name back its outer meaning, so that elements after this one do not read the last
  // match.
  if (hidden) {
    _names[as] = *hidden;
  } else {
    _names.erase(as);
  }
}

std::vector<Json> JsonExpander::Matches(const Json& written) {
  // Filled in first, so a query can depend on an outer match, and "items" written as a single
  // "${...}" becomes the list it names.
  const Json query = Substituted(written);
  if (!query.is_object() || (!query.contains("class") && !query.contains("items")))
    return _context.Expected("a query {\"class\", \"items\", \"where\", \"orderBy\"} naming a class or items", query), std::vector<Json>{};
  for (const auto& [key, member] : query.items())
    if (key != "class" && key != "items" && key != "where" && key != "orderBy") {
      Scope at(_context, key);
      _context.Report("unknown key \"" + key + "\" of a query; expected class, items, where, orderBy");
    }
  std::vector<Json> matches = Candidates(query);
  if (query.contains("where")) {
    Scope at(_context, "where");
    const Json& where = query["where"];
    if (!where.is_object()) return _context.Expected("an object of fields and the values they must have", where), std::vector<Json>{};
    std::erase_if(matches, [&](const Json& candidate) { return !Keeps(candidate, where); });
  }
  if (query.contains("orderBy")) {
    Scope at(_context, "orderBy");
    // A bad "orderBy" costs only the sorting; the matches still go back.
    if (!query["orderBy"].is_string()) return _context.Expected("the name of a field", query["orderBy"]), matches;
    const std::string field = query["orderBy"].get<std::string>();
    // Matches without the field go last, in their order.
    std::stable_sort(matches.begin(), matches.end(), [&](const Json& a, const Json& b) {
      const Json* left = Walk(a, field);
      const Json* right = Walk(b, field);
      // True only when b alone lacks the field. Two matches without it count as equal, which keeps
      // the strict ordering stable_sort needs.
      if (!left || !right) return left && !right;
      return *left < *right;
    });
  }
  return matches;
}

std::vector<Json> JsonExpander::Candidates(const Json& query) {
  const reflect::ClassInfo* info = nullptr;
  if (query.contains("class")) {
    Scope at(_context, "class");
    std::string error;
    info = query["class"].is_string() ? ClassNamed(query["class"].get<std::string>(), error) : nullptr;
    if (!info) {
      if (error.empty()) return _context.Expected("a class name", query["class"]), std::vector<Json>{};
      return _context.Report(error), std::vector<Json>{};
    }
  }
  // info is set here: Matches requires a class or items, and a class that was not found has
  // already returned.
  if (!query.contains("items")) return _assetsOf(*info);
  Scope at(_context, "items");
  const Json& items = query["items"];
  if (!items.is_array()) return _context.Expected("a list of items", items), std::vector<Json>{};
  std::vector<Json> candidates;
  for (const Json& item : items) {
    // A reference to an id with no asset becomes null and is dropped below.
    Json candidate = IsReference(item) ? _assetNamed(item["$ref"].get<std::string>()) : item;
    if (info) {
      const reflect::ClassInfo* itsClass = nullptr;
      std::string error;
      if (candidate.is_object() && candidate.contains("$class")) itsClass = ClassNamed(candidate["$class"].get<std::string>(), error);
      // With a class given, an item without "$class", such as a plain number, is left out.
      if (!itsClass || !itsClass->IsA(*info)) continue;
    }
    if (!candidate.is_null()) candidates.push_back(std::move(candidate));
  }
  return candidates;
}

// Every condition must hold, so an empty "where" keeps all candidates. A missing field fails even
// when the value wanted is null.
bool JsonExpander::Keeps(const Json& candidate, const Json& where) {
  for (const auto& [field, wanted] : where.items()) {
    const Json* value = Walk(candidate, field);
    if (!value) return false;
    if (wanted.is_object() && wanted.contains("$in")) {
      const Json& among = wanted["$in"];
      if (!among.is_array() || std::find(among.begin(), among.end(), *value) == among.end()) return false;
    } else if (*value != wanted) {
      return false;
    }
  }
  return true;
}

// Fills in a query's strings at any depth. Unlike Value it records no lines, since the query
// itself is not part of the result.
Json JsonExpander::Substituted(const Json& in) {
  if (in.is_string()) return Text(in.get<std::string>());
  if (!in.is_array() && !in.is_object()) return in;
  Json out = in;
  for (auto& [key, member] : out.items()) member = Substituted(member);
  return out;
}

Json JsonExpander::Text(const std::string& text) {
  std::size_t open = text.find("${");
  if (open == std::string::npos) return text;
  // The first '}' counts: in "${a}${b}" close is 3, not 7, so the string is handled piece by piece
  // below.
  std::size_t close = text.find('}', open);
  // Exactly one ${...}: the value itself, whatever its type, unless "|text" asks for its text.
  if (open == 0 && close == text.size() - 1 && !text.ends_with(std::string(kAsText) + "}")) {
    // Left as written when it reads nothing, so that the problem is said once.
    const Json* value = Lookup(text.substr(2, close - 2));
    return value ? *value : Json(text);
  }
  std::string out;
  std::size_t from = 0;
  while (open != std::string::npos) {
    close = text.find('}', open);
    // Without a closing brace the rest stays as written, since from still marks the end of the
    // last placeholder handled.
    if (close == std::string::npos) break;
    out += text.substr(from, open - from);
    std::string reference = text.substr(open + 2, close - open - 2);
    if (reference.ends_with(kAsText)) reference.resize(reference.size() - std::string_view(kAsText).size());
    if (const Json* value = Lookup(reference)) {
      if (value->is_string()) {
        out += value->get<std::string>();
      } else if (value->is_number() || value->is_boolean()) {
        out += value->dump();
      } else {
        _context.Report("\"${" + reference + "}\" is " + DescribeJson(*value) + ", which cannot be written inside a text");
      }
    }
    from = close + 1;
    // The search goes on in text, not in out, so a "${" inside an inserted value is not expanded.
    open = text.find("${", from);
  }
  return out + text.substr(from);
}

// The pointer leads into _names and holds only until that name is bound again or erased, so
// callers copy the value at once.
const Json* JsonExpander::Lookup(const std::string& reference) {
  const std::size_t dot = reference.find('.');
  const std::string name = reference.substr(0, dot);
  auto found = _names.find(name);
  if (found == _names.end()) {
    std::string known;
    for (const auto& [each, value] : _names) known += (known.empty() ? "" : ", ") + each;
    _context.Report("\"${" + reference + "}\" names \"" + name + "\", which is not known here (known: " + known + ")");
    return nullptr;
  }
  if (dot == std::string::npos) return &found->second;
  const Json& holder = found->second;
  const bool asset = holder.is_object() && holder.contains("$id") && holder["$id"].is_string();
  // Records only the first step: in "poi.coordinates.0" the dots at 3 and 15 give "coordinates".
  // This precedes the walk, so a field the asset lacks is recorded too.
  if (asset) _assetFieldsRead.emplace(holder["$id"].get<std::string>(), reference.substr(dot + 1, reference.find('.', dot + 1) - dot - 1));
  const Json* value = Walk(holder, reference.substr(dot + 1));
  if (!value) {
    const std::string what = asset ? "the asset \"" + holder["$id"].get<std::string>() + "\"" : "\"" + name + "\"";
    _context.Report("\"${" + reference + "}\": " + what + " has no \"" + reference.substr(dot + 1) + "\"");
  }
  return value;
}

}  // namespace engine
