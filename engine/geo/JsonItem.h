#pragma once
// The map's JSON reader, for GeoJSON and other map data, on nlohmann-json.
// An item is a node of a parsed document and keeps the document alive. A
// lookup that finds nothing gives the missing item, which answers every
// further lookup with the missing item, so paths can be chained safely.
//
// Primitive values read as: text for strings, a 64-bit integer for integral
// numbers (as written: 12 is integral, 12.0 is not), a 64-bit float for other
// numbers, a boolean, or none for null.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine::geo {

using JsonValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

class JsonParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
concept JsonConvertible = std::same_as<T, std::string> || std::same_as<T, double> || std::same_as<T, float> ||
                          std::same_as<T, std::int64_t> || std::same_as<T, std::int32_t> || std::same_as<T, bool>;

class JsonItem {
 public:
  JsonItem() = default;

  // Throws JsonParseError naming the line and column of the fault.
  static JsonItem Parse(std::string_view text);

  bool exists() const { return _node != nullptr; }
  explicit operator bool() const { return exists(); }
  bool IsObject() const;
  bool IsArray() const;
  // A string, number, boolean or null.
  bool IsPrimitive() const;
  bool IsNull() const;

  // An object's member by its exact name (slashes included).
  JsonItem operator[](std::string_view key) const;
  JsonItem operator[](std::size_t index) const;
  // Slash-separated steps such as "geometry/type" or "coordinates/0": a step
  // into an array is an index, into an object a member name.
  JsonItem At(std::string_view path) const;

  // The items of an array or the members of an object; 0 for anything else.
  std::size_t size() const;

  class ItemRange;
  // An array's items in order; nothing for anything else.
  ItemRange Items() const;
  // An object's members in name order; nothing for anything else.
  std::vector<std::pair<std::string, JsonItem>> Members() const;

  // The primitive value by the reading rule above; none for null, objects,
  // arrays and the missing item.
  JsonValue Value() const;

  // The value converted, or none when it cannot be:
  // - std::string: strings as they are, numbers in their JSON spelling,
  //   booleans as "true" or "false";
  // - double, float: numbers, and strings that hold a whole JSON number;
  // - std::int64_t, std::int32_t: integral numbers in range (a non-integral
  //   number is not rounded), and strings that hold a whole integer;
  // - bool: booleans.
  template <JsonConvertible T>
  std::optional<T> As() const;

 private:
  explicit JsonItem(std::shared_ptr<const nlohmann::json> node) : _node(std::move(node)) {}
  JsonItem Child(const nlohmann::json* child) const;

  std::shared_ptr<const nlohmann::json> _node;  // shares the document's ownership
};

class JsonItem::ItemRange {
 public:
  class iterator {
   public:
    using value_type = JsonItem;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const JsonItem* array, std::size_t index) : _array(array), _index(index) {}
    JsonItem operator*() const { return (*_array)[_index]; }
    iterator& operator++() {
      ++_index;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++_index;
      return before;
    }
    bool operator==(const iterator& other) const { return _index == other._index; }

   private:
    const JsonItem* _array = nullptr;
    std::size_t _index = 0;
  };

  explicit ItemRange(JsonItem array) : _array(std::move(array)), _size(_array.IsArray() ? _array.size() : 0) {}
  iterator begin() const { return {&_array, 0}; }
  iterator end() const { return {&_array, _size}; }
  std::size_t size() const { return _size; }

 private:
  JsonItem _array;
  std::size_t _size;
};

inline JsonItem::ItemRange JsonItem::Items() const { return ItemRange(*this); }

extern template std::optional<std::string> JsonItem::As<std::string>() const;
extern template std::optional<double> JsonItem::As<double>() const;
extern template std::optional<float> JsonItem::As<float>() const;
extern template std::optional<std::int64_t> JsonItem::As<std::int64_t>() const;
extern template std::optional<std::int32_t> JsonItem::As<std::int32_t>() const;
extern template std::optional<bool> JsonItem::As<bool>() const;

}  // namespace engine::geo
