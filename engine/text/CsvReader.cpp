#include "engine/text/CsvReader.h"

#include <csv.h>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace engine {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }
// RFC 4180: spaces are part of a field, so libcsv trims nothing.
int NoSpace(unsigned char) { return 0; }

}  // namespace

std::optional<std::string_view> CsvRow::Field(std::string_view column) const {
  auto index = _reader->ColumnIndex(column);
  if (!index || *index >= _fields.size()) return std::nullopt;
  return _fields[*index];
}

std::any CsvRow::Convert(std::string_view column) const {
  auto index = _reader->ColumnIndex(column);
  if (!index || *index >= _fields.size()) throw std::out_of_range("No column '" + std::string(column) + "'");
  const TypeConverter* converter = _reader->ConverterOf(column);
  if (!converter) throw std::logic_error("No converter for column '" + std::string(column) + "'");
  return converter->ConvertFromString(_fields[*index], *this, MemberMapData{std::string(column), *index});
}

CsvReader::CsvReader(std::string text, CsvOptions options)
    : _text(std::move(text)), _options(std::move(options)), _parser(std::make_unique<csv_parser>()) {
  if (std::string_view(_text).starts_with(kByteOrderMark)) _position = kByteOrderMark.size();
  ResetParser();
}

CsvReader::~CsvReader() { csv_free(_parser.get()); }

// Frees what the parser holds (nothing at first: it starts zeroed) and starts it anew.
void CsvReader::ResetParser() {
  csv_free(_parser.get());
  csv_init(_parser.get(), CSV_STRICT | CSV_STRICT_FINI);
  csv_set_space_func(_parser.get(), NoSpace);
  csv_set_delim(_parser.get(), static_cast<unsigned char>(_options.delimiter));
  _fields.clear();
  _inRecord = false;
}

bool CsvReader::ReadHeader() {
  if (!Read()) return false;
  _header = _row->fields();
  return true;
}

std::optional<std::size_t> CsvReader::ColumnIndex(std::string_view column) const {
  auto at = std::find(_header.begin(), _header.end(), column);
  if (at == _header.end()) return std::nullopt;
  return static_cast<std::size_t>(at - _header.begin());
}

void CsvReader::SetConverter(std::string_view column, std::shared_ptr<const TypeConverter> converter) {
  _converters.insert_or_assign(std::string(column), std::move(converter));
}

const TypeConverter* CsvReader::ConverterOf(std::string_view column) const {
  auto at = _converters.find(column);
  return at == _converters.end() ? nullptr : at->second.get();
}

bool CsvReader::Read() {
  for (;;) {
    while (_ready.empty() && !_finished) Feed();
    if (_ready.empty()) return false;
    Pending next = std::move(_ready.front());
    _ready.pop_front();
    if (!_header.empty() && next.fields.size() != _header.size()) {
      Report(next.line, std::to_string(next.fields.size()) + " fields where the header has " +
                            std::to_string(_header.size()));
      continue;
    }
    _row.emplace(*this, std::move(next.fields), next.line);
    return true;
  }
}

const CsvRow& CsvReader::row() const {
  if (!_row) throw std::logic_error("CsvReader::row before a successful Read");
  return *_row;
}

// Feeds the parser up to and including the next line break, so that a record
// can only end on the last byte fed and its first line is known.
void CsvReader::Feed() {
  if (_position >= _text.size()) return Finish();
  auto lineEnd = std::find_if(_text.begin() + static_cast<std::ptrdiff_t>(_position), _text.end(), IsLineBreak);
  std::size_t end = lineEnd == _text.end() ? _text.size() : static_cast<std::size_t>(lineEnd - _text.begin()) + 1;
  if (!_inRecord && !IsLineBreak(_text[_position])) {
    _inRecord = true;
    _recordLine = _line;
    _recordStart = _position;
  }
  std::size_t length = end - _position;
  std::size_t parsed = csv_parse(_parser.get(), _text.data() + _position, length, OnField, OnRecord, this);
  if (parsed < length) {
    if (csv_error(_parser.get()) != CSV_EPARSE) throw std::bad_alloc();
    return SkipMalformed(_position + parsed);
  }
  Advance(end);
}

void CsvReader::Finish() {
  if (csv_fini(_parser.get(), OnField, OnRecord, this) == 0) {
    _finished = true;
    return;
  }
  // A quote left open swallowed the rest of the text: report the record and
  // read again from the line after the one where it starts.
  Report(_recordLine, "a quoted field is not closed");
  RestartAfterRecordsFirstLine();
}

// The end of the line where the current record starts (past its CRLF or LF).
std::size_t CsvReader::RecordsFirstLineEnd() const {
  std::size_t end = _recordStart;
  while (end < _text.size() && !IsLineBreak(_text[end])) ++end;
  if (end < _text.size() && _text[end] == '\r' && end + 1 < _text.size() && _text[end + 1] == '\n') ++end;
  return std::min(end + 1, _text.size());
}

void CsvReader::RestartAfterRecordsFirstLine() {
  const std::size_t restart = RecordsFirstLineEnd();
  _position = _recordStart;
  _line = _recordLine;
  ResetParser();
  Advance(restart);
}

// Skips the rest of the line where the parser stopped and starts afresh. A
// stray quote that opened a field on an earlier line has taken the lines
// since as its text: only the record's first line is lost then, and reading
// starts again on the next one.
void CsvReader::SkipMalformed(std::size_t errorAt) {
  Report(_inRecord ? _recordLine : _line, "a quote is misplaced (quote a field that holds one, and double it)");
  if (_inRecord && errorAt >= RecordsFirstLineEnd()) return RestartAfterRecordsFirstLine();
  auto lineEnd = std::find(_text.begin() + static_cast<std::ptrdiff_t>(errorAt), _text.end(), '\n');
  std::size_t end = lineEnd == _text.end() ? _text.size() : static_cast<std::size_t>(lineEnd - _text.begin()) + 1;
  ResetParser();
  Advance(end);
}

// Moves the feed position forward, counting the lines passed (LF, CRLF or a lone CR).
void CsvReader::Advance(std::size_t to) {
  for (; _position < to; ++_position) {
    char c = _text[_position];
    if (c == '\n' || (c == '\r' && (_position + 1 >= _text.size() || _text[_position + 1] != '\n'))) ++_line;
  }
}

void CsvReader::Report(std::size_t line, std::string_view reason) const {
  if (_options.onBadRecord) _options.onBadRecord(line, reason);
}

void CsvReader::OnField(void* data, std::size_t length, void* self) {
  auto& reader = *static_cast<CsvReader*>(self);
  reader._fields.emplace_back(data ? static_cast<const char*>(data) : "", length);
}

void CsvReader::OnRecord(int, void* self) {
  auto& reader = *static_cast<CsvReader*>(self);
  reader._ready.push_back({std::move(reader._fields), reader._recordLine});
  reader._fields.clear();
  reader._inRecord = false;
}

}  // namespace engine
