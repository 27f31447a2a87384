#pragma once
// A CSV reader (RFC 4180, through libcsv): fields separated by a delimiter,
// quoted fields holding delimiters, quotes ("") and line breaks, CRLF or LF
// line ends, a UTF-8 byte order mark at the start. Spaces belong to fields.
// A malformed record is reported with the line where it starts and skipped;
// reading goes on with the next record. Columns are read through converters.
#include <any>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TypeConverter.h"

struct csv_parser;

namespace engine {

class CsvReader;

// One record: its fields and the line where it starts (from 1).
class CsvRow {
 public:
  CsvRow(const CsvReader& reader, std::vector<std::string> fields, std::size_t line)
      : _reader(&reader), _fields(std::move(fields)), _line(line) {}

  std::size_t line() const { return _line; }
  const std::vector<std::string>& fields() const { return _fields; }
  // The field of a header column; none when the header has no such column.
  std::optional<std::string_view> Field(std::string_view column) const;
  // The field of a header column through the converter set for that column.
  // Throws std::out_of_range for an unknown column, std::logic_error when no
  // converter is set, and what the converter throws for text it rejects.
  template <class T>
  T Get(std::string_view column) const {
    return std::any_cast<T>(Convert(column));
  }

 private:
  std::any Convert(std::string_view column) const;

  const CsvReader* _reader;
  std::vector<std::string> _fields;
  std::size_t _line;
};

struct CsvOptions {
  char delimiter = ',';
  // Told about each malformed record before it is skipped.
  std::function<void(std::size_t line, std::string_view reason)> onBadRecord;
};

class CsvReader {
 public:
  explicit CsvReader(std::string text, CsvOptions options = {});
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // Reads the first record as the header; false when the text holds none.
  // Afterwards a record with another number of fields is malformed.
  bool ReadHeader();
  const std::vector<std::string>& header() const { return _header; }
  std::optional<std::size_t> ColumnIndex(std::string_view column) const;

  void SetConverter(std::string_view column, std::shared_ptr<const TypeConverter> converter);
  const TypeConverter* ConverterOf(std::string_view column) const;

  // Moves to the next well-formed record; false at the end of the text.
  bool Read();
  const CsvRow& row() const;

  // Bytes read so far and in all, for progress reports.
  std::size_t position() const { return _position; }
  std::size_t size() const { return _text.size(); }

 private:
  struct Pending {
    std::vector<std::string> fields;
    std::size_t line;
  };
  static void OnField(void* data, std::size_t length, void* self);
  static void OnRecord(int terminator, void* self);

  void Feed();
  void Finish();
  void SkipMalformed(std::size_t errorAt);
  std::size_t RecordsFirstLineEnd() const;
  void RestartAfterRecordsFirstLine();
  void ResetParser();
  void Advance(std::size_t to);
  void Report(std::size_t line, std::string_view reason) const;

  std::string _text;
  CsvOptions _options;
  std::unique_ptr<csv_parser> _parser;
  std::size_t _position = 0;  // next byte to feed
  std::size_t _line = 1;      // line of that byte
  bool _inRecord = false;
  std::size_t _recordLine = 0;
  std::size_t _recordStart = 0;
  bool _finished = false;
  std::vector<std::string> _fields;
  std::deque<Pending> _ready;
  std::vector<std::string> _header;
  std::map<std::string, std::shared_ptr<const TypeConverter>, std::less<>> _converters;
  std::optional<CsvRow> _row;
};

}  // namespace engine
