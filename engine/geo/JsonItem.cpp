/*
 * Parses JSON text into one constant nlohmann tree and hands out items that point at its nodes
 * while sharing ownership of the whole tree. Lookups go from item to item, and a path is walked by
 * repeating the single-step lookups. As converts a node to a requested type through Convert, while
 * Value keeps the type the node has. Malformed text throws, but a lookup or conversion that fails
 * gives an empty result.
 */
#include "engine/geo/JsonItem.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/ParseNumber.h"

namespace engine::geo {

namespace {

using Json = nlohmann::json;

// from_chars takes no leading '+' or spaces, which suits "the whole text is a number".
template <class Number>
std::optional<Number> ParseWhole(const std::string& text) {
  Number value{};
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // Stopping before the end means trailing text, so "12px" gives none rather than 12.
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<double> AsDouble(const Json& node) {
  if (node.is_number()) return node.get<double>();
  if (node.is_string()) {
    auto parsed = ParseDouble(node.get_ref<const std::string&>());
    // Text can parse to infinity or NaN, which JSON numbers cannot express, so such strings give
    // none.
    if (parsed && std::isfinite(*parsed)) return parsed;
  }
  return std::nullopt;
}

std::optional<std::int64_t> AsInteger(const Json& node) {
  // nlohmann counts unsigned numbers as integers too, so they are excluded here and get their own
  // range check below.
  if (node.is_number_integer() && !node.is_number_unsigned()) return node.get<std::int64_t>();
  if (node.is_number_unsigned()) {
    const auto value = node.get<std::uint64_t>();
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return static_cast<std::int64_t>(value);
    return std::nullopt;
  }
  if (node.is_number_float()) {
    const double value = node.get<double>();
    // 2^63 is the first double past the range.
    if (std::trunc(value) == value && value >= -0x1p63 && value < 0x1p63) return static_cast<std::int64_t>(value);
    return std::nullopt;
  }
  // Stricter than for numbers: the number 12.0 gives 12, but the string "12.0" gives none because
  // parsing stops at the point.
  if (node.is_string()) return ParseWhole<std::int64_t>(node.get_ref<const std::string&>());
  return std::nullopt;
}

template <class T>
std::optional<T> Convert(const Json& node) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (node.is_string()) return node.get<std::string>();
    if (node.is_number() || node.is_boolean()) return node.dump();
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (node.is_boolean()) return node.get<bool>();
    return std::nullopt;
  } else if constexpr (std::is_floating_point_v<T>) {
    auto value = AsDouble(node);
    // Checked again after narrowing: 1e39 fits a double but becomes infinity as a float, so
    // As<float> gives none.
    if (value && std::isfinite(static_cast<T>(*value))) return static_cast<T>(*value);
    return std::nullopt;
  } else {
    auto value = AsInteger(node);
    // Narrows from 64 bits only after the check: 3000000000 is read as std::int64_t but gives none
    // as std::int32_t.
    if (value && *value >= std::numeric_limits<T>::min() && *value <= std::numeric_limits<T>::max())
      return static_cast<T>(*value);
    return std::nullopt;
  }
}

// The whole step must be digits: "7" gives 7, while "-1", "1a" and an empty step give none.
std::optional<std::size_t> ParseIndex(std::string_view step) {
  std::size_t index = 0;
  auto [stop, error] = std::from_chars(step.data(), step.data() + step.size(), index);
  if (error != std::errc() || stop != step.data() + step.size() || step.empty()) return std::nullopt;
  return index;
}

}  // namespace

JsonItem JsonItem::Parse(std::string_view text) {
  try {
    return JsonItem(std::make_shared<const Json>(Json::parse(text)));
  } catch (const Json::exception& error) {
    // nlohmann's message reads "[json.exception.parse_error.101] parse error at line 3, column 7: ..."
    // (a number too large to hold is an out_of_range error instead).
    std::string message = error.what();
    // Cuts the bracketed exception name, so the message starts with the readable part.
    if (auto start = message.find("] "); start != std::string::npos) message.erase(0, start + 2);
    throw JsonParseError("JSON " + message);
  }
}

JsonItem JsonItem::Child(const Json* child) const {
  if (!child) return {};
  // This shared_ptr constructor points at the child but shares the count of _node, so a child item
  // keeps the whole document alive after its parent is gone.
  return JsonItem(std::shared_ptr<const Json>(_node, child));
}

bool JsonItem::IsObject() const { return _node && _node->is_object(); }
bool JsonItem::IsArray() const { return _node && _node->is_array(); }
// nlohmann counts binary values as primitive, so they are taken out here.
bool JsonItem::IsPrimitive() const { return _node && _node->is_primitive() && !_node->is_binary(); }
bool JsonItem::IsNull() const { return _node && _node->is_null(); }

JsonItem JsonItem::operator[](std::string_view key) const {
  if (!IsObject()) return {};
  auto found = _node->find(key);
  return found == _node->end() ? JsonItem() : Child(&*found);
}

JsonItem JsonItem::operator[](std::size_t index) const {
  if (!IsArray() || index >= _node->size()) return {};
  return Child(&(*_node)[index]);
}

JsonItem JsonItem::At(std::string_view path) const {
  JsonItem item = *this;
  // For "coordinates/0" the first step takes the member "coordinates", and dropping 12 characters
  // leaves "0" as the index into that array. The loop ends early at a missing item. An empty path
  // is still one step, the member with an empty name, and does not give the item itself.
  while (item) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    if (item.IsArray()) {
      auto index = ParseIndex(step);
      item = index ? item[*index] : JsonItem();
    } else {
      item = item[step];
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return item;
}

// nlohmann gives size 1 for a string or number, hence the type check first.
std::size_t JsonItem::size() const { return IsArray() || IsObject() ? _node->size() : 0; }

std::vector<std::pair<std::string, JsonItem>> JsonItem::Members() const {
  std::vector<std::pair<std::string, JsonItem>> members;
  if (!IsObject()) return members;
  members.reserve(_node->size());
  for (auto it = _node->begin(); it != _node->end(); ++it) members.emplace_back(it.key(), Child(&it.value()));
  return members;
}

JsonValue JsonItem::Value() const {
  if (!_node) return {};
  switch (_node->type()) {
    case Json::value_t::boolean:
      return _node->get<bool>();
    case Json::value_t::number_integer:
      return _node->get<std::int64_t>();
    case Json::value_t::number_unsigned:
      // Unsigned values above 2^63 - 1 do not fit the integer alternative and come back as a
      // double, which may lose low digits.
      if (auto value = AsInteger(*_node)) return *value;
      return _node->get<double>();
    case Json::value_t::number_float:
      return _node->get<double>();
    case Json::value_t::string:
      return _node->get<std::string>();
    default:
      return {};
  }
}

template <JsonConvertible T>
std::optional<T> JsonItem::As() const {
  if (!_node) return std::nullopt;
  return Convert<T>(*_node);
}

// The template body is visible only in this source, so a newly supported type needs a line here as
// well as in the JsonConvertible concept and the header's extern list.
template std::optional<std::string> JsonItem::As<std::string>() const;
template std::optional<double> JsonItem::As<double>() const;
template std::optional<float> JsonItem::As<float>() const;
template std::optional<std::int64_t> JsonItem::As<std::int64_t>() const;
template std::optional<std::int32_t> JsonItem::As<std::int32_t>() const;
template std::optional<bool> JsonItem::As<bool>() const;

}  // namespace engine::geo
