// The CSV reader on any bytes: it never reads out of bounds, reaches the end
// of the text, and every record it hands out starts on a later line than the
// one before and has the header's number of fields.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/text/CsvReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::CsvOptions options;
  options.onBadRecord = [](std::size_t line, std::string_view) {
    if (line == 0) std::abort();
  };
  engine::CsvReader reader(std::string(reinterpret_cast<const char*>(data), size), options);
  if (!reader.ReadHeader()) return 0;
  std::size_t lastLine = reader.row().line();
  while (reader.Read()) {
    if (reader.row().line() <= lastLine || reader.row().fields().size() != reader.header().size()) std::abort();
    lastLine = reader.row().line();
  }
  if (reader.position() != reader.size()) std::abort();
  return 0;
}
