/*
 * Float and 32-bit integer fields pass through the culture that is current at each call, so
 * changing the culture takes effect from the next field converted. Text that the culture cannot
 * parse ends in a TypeConverterException carrying the line and column.
 */
#include "engine/text/TypeConverter.h"

#include "engine/text/Culture.h"
#include "engine/text/CsvReader.h"

namespace engine {

TypeConverterException::TypeConverterException(std::string_view text, const CsvRow& row, const MemberMapData& member)
    : std::runtime_error("The conversion cannot be performed: text '" + std::string(text) + "' in column '" +
                         member.name + "' on line " + std::to_string(row.line())),
      _line(row.line()),
      _column(member.name) {}

std::any FloatTypeConverter::ConvertFromString(std::string_view text, const CsvRow& row,
                                               const MemberMapData& member) const {
  if (auto value = Culture::Current().ParseFloat(text)) return *value;
  throw TypeConverterException(text, row, member);
}

std::string FloatTypeConverter::ConvertToString(const std::any& value, const MemberMapData&) const {
  // The any must hold exactly a float: a double or an int is not converted but makes any_cast
  // throw std::bad_any_cast.
  return Culture::Current().Format(std::any_cast<float>(value));
}

std::any Int32TypeConverter::ConvertFromString(std::string_view text, const CsvRow& row,
                                               const MemberMapData& member) const {
  if (auto value = Culture::Current().ParseInt(text)) return *value;
  throw TypeConverterException(text, row, member);
}

std::string Int32TypeConverter::ConvertToString(const std::any& value, const MemberMapData&) const {
  // Only a std::int32_t is accepted here.
  return Culture::Current().Format(std::any_cast<std::int32_t>(value));
}

}  // namespace engine
