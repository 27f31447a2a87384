/*
 * Parses whole numbers in the current culture; text that fails to parse gives 0, just like a real
 * zero.
 */
#include "src/data/IntConverter.h"

#include <cstdint>

#include "engine/text/Culture.h"

namespace promenade {

std::any IntConverter::ConvertFromString(std::string_view text, const engine::CsvRow&,
                                         const engine::MemberMapData&) const {
  return engine::Culture::Current().ParseInt(text).value_or(std::int32_t{0});
}

}  // namespace promenade
