#pragma once
// Column converters of the CSV reader: each turns a field's text into a typed
// value and back. The standard ones reject text they cannot read with a
// TypeConverterException; readers of a table may derive from them to read
// more leniently.
#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class CsvRow;

// What the reader tells a converter about the column being converted.
struct MemberMapData {
  std::string name;
  std::size_t index = 0;
};

class TypeConverterException : public std::runtime_error {
 public:
  TypeConverterException(std::string_view text, const CsvRow& row, const MemberMapData& member);
  std::size_t line() const { return _line; }
  const std::string& column() const { return _column; }

 private:
  std::size_t _line;
  std::string _column;
};

class TypeConverter {
 public:
  virtual ~TypeConverter() = default;
  virtual std::any ConvertFromString(std::string_view text, const CsvRow& row, const MemberMapData& member) const = 0;
  virtual std::string ConvertToString(const std::any& value, const MemberMapData& member) const = 0;
};

// An enumeration, read from a member name (exactly as declared) or its number,
// written as its member name.
template <class E>
class EnumTypeConverter : public TypeConverter {
 public:
  using Member = std::pair<std::string_view, E>;
  explicit EnumTypeConverter(std::vector<Member> members) : _members(std::move(members)) {}

  std::any ConvertFromString(std::string_view text, const CsvRow& row, const MemberMapData& member) const override {
    for (const auto& [name, value] : _members)
      if (name == text || std::to_string(static_cast<long long>(value)) == text) return value;
    throw TypeConverterException(text, row, member);
  }
  std::string ConvertToString(const std::any& value, const MemberMapData&) const override {
    E held = std::any_cast<E>(value);
    for (const auto& [name, member] : _members)
      if (member == held) return std::string(name);
    return std::to_string(static_cast<long long>(held));
  }

 private:
  std::vector<Member> _members;
};

// A 32-bit float in the current culture's float style (engine::Culture).
class FloatTypeConverter : public TypeConverter {
 public:
  std::any ConvertFromString(std::string_view text, const CsvRow& row, const MemberMapData& member) const override;
  std::string ConvertToString(const std::any& value, const MemberMapData& member) const override;
};

// A 32-bit signed integer in the current culture's integer style.
class Int32TypeConverter : public TypeConverter {
 public:
  std::any ConvertFromString(std::string_view text, const CsvRow& row, const MemberMapData& member) const override;
  std::string ConvertToString(const std::any& value, const MemberMapData& member) const override;
};

}  // namespace engine
