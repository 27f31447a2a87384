/*
 * Imports a CSV table of contents into a tour's JSON asset list, or hands the arguments to the
 * GeoJSON import when they name such a file. RunImport settles the output and the culture, reads
 * the table as UTF-8 and gives it to an Importer, which needs ReadHeader before ImportAll. The
 * Importer builds one asset per accepted record and, beside it, the set of fields left blank.
 * MergeWithFormer uses both to update the assets already in the output file, keeping what the
 * table does not hold, and the merged list then replaces that file.
 */
#include "app/ImportCommand.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/GeoJSONImportCommand.h"
#include "app/OutputFile.h"
#include "app/TourAssetFolders.h"
#include "engine/assets/TourPath.h"
#include "engine/reflect/Json.h"
#include "engine/scene/World.h"
#include "engine/text/CsvReader.h"
#include "engine/text/Culture.h"
#include "engine/text/Unicode.h"
#include "src/data/Content.h"
#include "src/data/ContentTypeConverter.h"
#include "src/data/EnumNames.h"
#include "src/data/FloatConverter.h"
#include "src/data/IntConverter.h"
#include "src/data/Localization.h"
#include "src/data/Utilities.h"

namespace promenade::app {

namespace {

using Json = nlohmann::ordered_json;
using Language = Localization::Language;

constexpr std::string_view kUsage =
    "Usage: promenade import <table.csv> [-o assets.json] [--tour DIR] [--culture NAME] [--delimiter CHAR] [--encoding NAME]\n"
    "\n"
    "Turns a content table into content assets in the tour format (see docs/import.md).\n"
    "Importing again updates the fields the table holds and keeps the others.\n"
    "\n"
    "Options:\n"
    "  -o FILE           where to write the assets (default: assets/<table's name>.json in the tour,\n"
    "                    else the table's name with .json)\n"
    "  --tour DIR        the tour (default: the first folder from the table's upward with a tour.json)\n"
    "  --culture NAME    the culture numbers are written in, such as fr-FR (default: the system's)\n"
    "  --delimiter CHAR  the field separator (default: ,)\n"
    "  --encoding NAME   the table's encoding: utf-8, latin1 or windows-1252 (default: utf-8)\n";

// Tables shorter than this import too fast to need a progress line.
constexpr std::size_t kProgressThreshold = 256 * 1024;

// Joined to a prefix with an underscore, so that "title" and "fr" make the column title_fr.
constexpr std::array<std::pair<std::string_view, Language>, 5> kLanguageSuffixes = {{
    {"fr", Language::FRENCH},
    {"en", Language::ENGLISH},
    {"de", Language::GERMAN},
    {"es", Language::SPANISH},
    {"it", Language::ITALIAN},
}};

// Translated columns: "<prefix>_<language>" fills the asset field.
struct TranslatedField {
  std::string_view prefix;
  std::string_view field;
  // Cells of such a field go through AssetReference; those of the others are stored as plain text.
  bool holdsAssets;
};
constexpr std::array<TranslatedField, 5> kTranslatedFields = {{
    {"title", "_localizedTitle", false},
    {"adult_text", "_localizedAdultText", false},
    {"children_text", "_localizedChildrenText", false},
    {"asset", "_localizedAsset", true},
    {"children_asset", "_localizedChildrenAsset", true},
}};

// Names outside this list and the translated columns are reported as unknown. A name added here
// only silences that warning; ImportRecord must read the column as well.
constexpr std::array<std::string_view, 9> kPlainColumns = {"id",        "type",     "index",   "pan",   "tilt",
                                                           "longitude", "latitude", "credits", "locked"};

// The import's own words for the types the content converter reads as
// UNKNOWN, tried before it (after the same folding of case and accents).
constexpr std::array<std::pair<std::string_view, Content::ContentType>, 5> kOwnTypeWords = {{
    {"TEXT", Content::ContentType::TEXT},
    {"TEXTE", Content::ContentType::TEXT},
    {"GAME", Content::ContentType::GAME},
    {"JEU", Content::ContentType::GAME},
    {"HOTSPOT", Content::ContentType::HOTSPOT},
}};

// Written in capitals without accents, because LockedOf folds the cell that way before comparing.
constexpr std::array<std::pair<std::string_view, bool>, 8> kTruthWords = {{
    {"TRUE", true}, {"YES", true}, {"OUI", true}, {"1", true},
    {"FALSE", false}, {"NO", false}, {"NON", false}, {"0", false},
}};

// Pairs of number columns that fill one two-component field; a missing half reads 0.
struct PairColumns {
  // The order counts: x becomes the first number of the field's array and y the second.
  std::string_view x, y, field;
};
constexpr std::array<PairColumns, 2> kPairColumns = {{
    {"pan", "tilt", "location"},
    {"longitude", "latitude", "coordinates"},
}};

struct Options {
  std::filesystem::path table;
  std::filesystem::path output;
  std::filesystem::path tour;  // as given; empty: found from the table's folder
  // When none is given, the current culture is left as it is.
  std::optional<std::string> culture;
  char delimiter = ',';
  const char* encoding = nullptr;  // ICU's name; none for UTF-8
};

// The encodings spreadsheets still save tables in, by the names users give them.
constexpr std::array<std::pair<std::string_view, const char*>, 6> kEncodings = {{
    {"utf-8", nullptr},
    {"utf8", nullptr},
    {"latin1", "ISO-8859-1"},
    {"iso-8859-1", "ISO-8859-1"},
    {"windows-1252", "windows-1252"},
    {"cp1252", "windows-1252"},
}};

// Two kinds of "nothing" are kept apart: an empty optional is an unknown name, while an optional
// holding a null pointer is UTF-8, which needs no conversion. Test the optional, not the pointer.
// Names are matched exactly, so "UTF-8" in capitals is unknown.
std::optional<const char*> EncodingNamed(std::string_view name) {
  for (const auto& [known, icuName] : kEncodings)
    if (known == name) return icuName;
  return std::nullopt;
}

struct TranslatedColumn {
  std::string column;
  // Points into kTranslatedFields, which lasts as long as the program, so copies of this struct
  // stay valid.
  const TranslatedField* field;
  Language language;
};

// Reads one table, writing messages as "<table>:<line>[:<column>]: ...".
class Importer {
 public:
  // The handler for malformed records captures this, so an Importer must stay where it was built
  // and not be copied or moved. It also changes _skipped, which is initialised after _reader, so
  // it is meant for calls made once construction is over.
  Importer(std::string tableName, std::string text, char delimiter)
      : _tableName(std::move(tableName)),
        _reader(std::move(text), {.delimiter = delimiter, .onBadRecord = [this](std::size_t line, std::string_view reason) {
                                    Skip(line, "malformed record: " + std::string(reason));
                                  }}) {}

  bool ReadHeader();
  void ImportAll();

  // Entry i here belongs to entry i of blanks(); ImportRecord appends to both together.
  const Json& assets() const { return _assets; }
  // Per asset of assets(), the fields (and "field/LANGUAGE" entries) whose cells were blank.
  const std::vector<std::set<std::string>>& blanks() const { return _blanks; }
  int warnings() const { return _warnings; }
  int skipped() const { return _skipped; }

 private:
  void Skip(std::size_t line, std::string_view reason) {
    Message(line, 0, "error", std::string(reason) + "; record skipped");
    ++_skipped;
  }
  void ImportRecord(const engine::CsvRow& row);
  std::string TypeOf(const engine::CsvRow& row);
  std::optional<bool> LockedOf(const engine::CsvRow& row);
  template <class T, class Parse>
  T NumberOf(const engine::CsvRow& row, std::string_view column, Parse parse);
  Json TranslatedJson(const engine::CsvRow& row, const TranslatedColumn& column);
  Json AssetReference(const engine::CsvRow& row, const std::string& column, std::string_view cell);
  // The column must be in the header, since its index is dereferenced. Indexes count from 0 and
  // messages from 1; Message takes column 0 to mean the whole line.
  void Warn(const engine::CsvRow& row, std::string_view column, const std::string& message) {
    Message(row.line(), *_reader.ColumnIndex(column) + 1, "warning", message);
    ++_warnings;
  }
  void Message(std::size_t line, std::size_t column, std::string_view level, const std::string& message) const {
    std::cerr << _tableName << ":" << line;
    if (column > 0) std::cerr << ":" << column;
    std::cerr << ": " << level << ": " << message << "\n";
  }
  void ShowProgress(bool done);

  std::string _tableName;
  engine::CsvReader _reader;
  std::vector<TranslatedColumn> _translated;
  // Each accepted id with the line it came from, so that a later duplicate can be reported with
  // the place of the first.
  std::map<std::string, std::size_t, std::less<>> _idLines;
  Json _assets = Json::array();
  std::vector<std::set<std::string>> _blanks;
  int _warnings = 0;
  int _skipped = 0;
  bool _progress = false;
  int _shownPercent = -1;
};

// The float as the shortest decimal that reads back as it (2.351, not
// 2.3510000705718994), so that the assets read as the table was written.
Json ShortestJson(float value) {
  char text[32];
  // Tries 6, 7, then 8 significant digits and keeps the first text that reads back as the same
  // float. For 16777216, six digits give 16777200 and seven 16777220, both different floats, and
  // eight give the number itself. If none matches, the float's exact double value is used.
  for (int digits = 6; digits < 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) return std::strtod(text, nullptr);
  }
  return static_cast<double>(value);
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // For " oui " the first kept position is 1 and the last 3, so 3 characters are taken. The early
  // return covers text of nothing but spaces and tabs, where there is no first position to count
  // from.
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

std::optional<TranslatedColumn> TranslatedColumnNamed(const std::string& column) {
  // The whole name is compared, so children_asset_fr cannot be mistaken for asset_fr, and a prefix
  // with a language not in the list is no translated column.
  for (const auto& field : kTranslatedFields)
    for (const auto& [suffix, language] : kLanguageSuffixes)
      if (column == std::string(field.prefix) + "_" + std::string(suffix)) return TranslatedColumn{column, &field, language};
  return std::nullopt;
}

bool Importer::ReadHeader() {
  if (!_reader.ReadHeader()) {
    Message(1, 0, "error", "the table is empty");
    return false;
  }
  const std::size_t headerLine = _reader.row().line();
  // The one column a table must have: ImportRecord dereferences the id field without asking again.
  if (!_reader.ColumnIndex("id")) {
    Message(headerLine, 0, "error", "the header has no 'id' column");
    return false;
  }
  for (std::size_t i = 0; i < _reader.header().size(); ++i) {
    const std::string& column = _reader.header()[i];
    // An unknown column costs a warning and its cells are never read, but the import goes on.
    if (auto translated = TranslatedColumnNamed(column)) {
      _translated.push_back(*translated);
    } else if (std::find(kPlainColumns.begin(), kPlainColumns.end(), column) == kPlainColumns.end()) {
      Message(headerLine, i + 1, "warning", "unknown column '" + column + "' ignored");
      ++_warnings;
    }
  }
  // The converters have to be in place before the first record, because TypeOf and NumberOf get
  // their values through them.
  _reader.SetConverter("type", std::make_shared<ContentTypeConverter>());
  _reader.SetConverter("index", std::make_shared<IntConverter>());
  for (const PairColumns& pair : kPairColumns) {
    _reader.SetConverter(std::string(pair.x), std::make_shared<FloatConverter>());
    _reader.SetConverter(std::string(pair.y), std::make_shared<FloatConverter>());
  }
  // The size threshold also keeps the size above zero for the division in ShowProgress.
  _progress = isatty(STDOUT_FILENO) && _reader.size() >= kProgressThreshold;
  return true;
}

void Importer::ImportAll() {
  // Malformed records do not come through here; the reader reports them to the handler given in
  // the constructor, which counts them as skipped.
  while (_reader.Read()) {
    ImportRecord(_reader.row());
    ShowProgress(false);
  }
  ShowProgress(true);
}

void Importer::ShowProgress(bool done) {
  if (!_progress) return;
  // The last call shows 100 whatever the reader's position, and ends the line so that the summary
  // starts on a new one.
  int percent = done ? 100 : static_cast<int>(_reader.position() * 100 / _reader.size());
  if (percent != _shownPercent) std::cout << "\rImporting " << _tableName << ": " << percent << "%" << std::flush;
  _shownPercent = percent;
  if (done) std::cout << "\n";
}

void Importer::ImportRecord(const engine::CsvRow& row) {
  std::string id(*row.Field("id"));
  if (engine::IsBlank(id)) return Skip(row.line(), "the record has no id");
  // The first record with an id wins. A later one is skipped whole rather than merged into it,
  // which also keeps the ids in _assets unique, as MergeWithFormer needs for its lookup.
  if (auto first = _idLines.find(id); first != _idLines.end())
    return Skip(row.line(), "the id '" + id + "' is already used on line " + std::to_string(first->second));
  _idLines.emplace(id, row.line());

  Json content = {{"$class", "Content"}, {"$id", id}, {"id", id}};
  std::set<std::string> blank;
  // A column the table lacks also counts as blank here, so the uses below ask row.Field first. The
  // difference matters: a missing column adds no field to the asset, while a blank cell adds one
  // that Update may pass over.
  auto isBlank = [&](std::string_view column) { return engine::IsBlank(row.Field(column).value_or("")); };
  for (std::string_view column : {"type", "index", "credits", "locked"})
    if (row.Field(column) && isBlank(column)) blank.emplace(column);
  if (row.Field("type")) content["type"] = TypeOf(row);
  if (row.Field("index")) content["index"] = NumberOf<std::int32_t>(row, "index", &engine::Culture::ParseInt);
  for (const auto& column : _translated) {
    const std::string field(column.field->field);
    // The field starts as null and update turns it into an object, so title_fr and title_en each
    // add their language to the same _localizedTitle.
    content[field].update(TranslatedJson(row, column));
    // Only a cell with no characters at all counts as blank here. Spaces are text, are stored, and
    // replace the former translation.
    if (row.Field(column.column)->empty()) blank.insert(field + "/" + MemberName(column.language));
  }
  if (auto credits = row.Field("credits")) content["credits"] = *credits;
  if (auto locked = LockedOf(row)) content["locked"] = *locked;
  for (const PairColumns& pair : kPairColumns) {
    if (!row.Field(pair.x) && !row.Field(pair.y)) continue;
    // The pair is blank only when neither half holds anything. With pan 12.5 and tilt blank,
    // location becomes [12.5, 0] and replaces the former one; with both blank, [0, 0] is used only
    // where the former asset has no location.
    if ((!row.Field(pair.x) || isBlank(pair.x)) && (!row.Field(pair.y) || isBlank(pair.y))) blank.emplace(pair.field);
    float x = row.Field(pair.x) ? NumberOf<float>(row, pair.x, &engine::Culture::ParseFloat) : 0.0f;
    float y = row.Field(pair.y) ? NumberOf<float>(row, pair.y, &engine::Culture::ParseFloat) : 0.0f;
    content[std::string(pair.field)] = {ShortestJson(x), ShortestJson(y)};
  }
  _assets.push_back(std::move(content));
  _blanks.push_back(std::move(blank));
}

std::string Importer::TypeOf(const engine::CsvRow& row) {
  // Folds case and accents first, so "Texte" becomes TEXTE and matches an own word. Those are
  // tried before the converter, which would read them as UNKNOWN.
  const std::string word = engine::ToUpperInvariant(Utilities::RemoveDiacritics(*row.Field("type")));
  for (const auto& [own, type] : kOwnTypeWords)
    if (word == own) return MemberName(type);
  auto type = row.Get<Content::ContentType>("type");
  if (type == Content::ContentType::UNKNOWN)
    Warn(row, "type", "'" + std::string(*row.Field("type")) +
                          "' is no type word (POI, PASTILLE or HOTSPOT, TEXT, IMAGE, AUDIO, VIDEO, GAME); imported as UNKNOWN");
  return MemberName(type);
}

// yes or no; a blank cell leaves the field out.
std::optional<bool> Importer::LockedOf(const engine::CsvRow& row) {
  auto cell = row.Field("locked");
  if (!cell || engine::IsBlank(*cell)) return std::nullopt;
  const std::string word = engine::ToUpperInvariant(Utilities::RemoveDiacritics(Trimmed(*cell)));
  for (const auto& [truth, value] : kTruthWords)
    if (word == truth) return value;
  // Leaving the field out means that Update finds no such key, so an asset already in the output
  // keeps its locked value.
  Warn(row, "locked", "'" + std::string(*cell) + "' is neither yes nor no; left out");
  return std::nullopt;
}

// The converter's value; a cell that holds something other than a number in
// the culture is imported as the converter reads it (0), with a warning. A
// blank cell is a number left out and reads as 0 silently.
template <class T, class Parse>
T Importer::NumberOf(const engine::CsvRow& row, std::string_view column, Parse parse) {
  // The cell is read twice: the converter supplies the value, and the parser only tells whether
  // the text was a number at all. The value alone could not show it, as a 0 typed in the table and
  // a 0 from unreadable text look the same.
  T value = row.Get<T>(column);
  std::string_view text = *row.Field(column);
  const engine::Culture& culture = engine::Culture::Current();
  if (!engine::IsBlank(text) && !std::invoke(parse, culture, text))
    Warn(row, column, "'" + std::string(text) + "' is not a number in " + culture.name() + "; imported as 0");
  return value;
}

Json Importer::TranslatedJson(const engine::CsvRow& row, const TranslatedColumn& column) {
  std::string_view cell = *row.Field(column.column);
  Json value = nullptr;  // an empty cell holds none, so the French entry shows instead
  if (!cell.empty()) value = column.field->holdsAssets ? AssetReference(row, column.column, cell) : Json(std::string(cell));
  return Json{{MemberName(column.language), std::move(value)}};
}

// "@id" refers to another asset of the tour; anything else is a media file
// inside the tour folder.
Json Importer::AssetReference(const engine::CsvRow& row, const std::string& column, std::string_view cell) {
  // The id after the @ is taken as it stands; whether such an asset exists is not checked here.
  if (cell.starts_with('@')) return Json{{"$ref", cell.substr(1)}};
  std::filesystem::path path(cell);
  // Components are compared, not characters, so photos/a..b.jpg passes. Any ".." is refused, even
  // in photos/../a.jpg, which would end up inside again. The root name is tested too because on
  // Windows a path such as C:a.jpg has one without being absolute.
  bool leaves = path.is_absolute() || path.has_root_name() ||
                std::any_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
  if (leaves) {
    Warn(row, column, "the path '" + std::string(cell) + "' leaves the tour folder; left empty");
    return nullptr;
  }
  return Json{{"$file", path.generic_string()}};
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 0; i < argc; ++i) {
    std::string_view argument = argv[i];
    bool hasValue = i + 1 < argc;
    if (argument == "-o" && hasValue) {
      options.output = argv[++i];
    } else if (argument == "--tour" && hasValue) {
      options.tour = argv[++i];
    } else if (argument == "--culture" && hasValue) {
      options.culture = argv[++i];
    } else if (argument == "--delimiter" && hasValue && std::string_view(argv[i + 1]).size() == 1) {
      options.delimiter = argv[++i][0];
    } else if (argument == "--encoding" && hasValue && EncodingNamed(argv[i + 1])) {
      options.encoding = *EncodingNamed(argv[++i]);
    } else if (options.table.empty() && !argument.starts_with('-')) {
      options.table = argument;
    } else {
      return std::nullopt;
    }
  }
  if (options.table.empty()) return std::nullopt;
  return options;
}

// The tour's own output (where the tour reads its assets), else beside the
// table when no tour holds it; refuses a place the tour would not read.
bool ChooseOutput(Options& options) {
  const std::filesystem::path start = options.tour.empty() ? options.table : options.tour;
  const std::optional<std::filesystem::path> tour = FindTourFolder(start);
  // A tour named with --tour must exist, whereas a table that merely lies outside any tour is
  // still imported, with its output beside it: lists/points.csv gives lists/points.json.
  if (!tour && !options.tour.empty()) {
    std::cerr << "promenade import: no tour.json in " << options.tour.string() << " or a folder above it\n";
    return false;
  }
  if (!tour) {
    if (options.output.empty()) options.output = std::filesystem::path(options.table).replace_extension(".json");
    return true;
  }
  TourAssetFolders folders(*tour);
  // When the tour offers no default the output stays empty, and NotReadAt is asked about the
  // table's name with .json instead, which gives the user a reason.
  if (options.output.empty()) options.output = folders.DefaultOutput(options.table.stem().string()).value_or("");
  const std::string problem = options.output.empty() ? folders.NotReadAt(options.table.stem().string() + ".json")
                                                     : folders.NotReadAt(options.output);
  if (!problem.empty()) std::cerr << "promenade import: " << problem << "\n";
  return problem.empty();
}

// A field the table holds replaces the former value, unless its cell was
// blank; a translation replaces that language's only.
void Update(Json& former, const Json& imported, const std::set<std::string>& blank) {
  for (const auto& [key, value] : imported.items()) {
    // Tells a set of translations from a single reference, which is an object too but must be
    // replaced as a whole.
    if (value.is_object() && !value.contains("$ref") && !value.contains("$file")) {
      Json& languages = former[key];
      // A former value of another kind, or the null that former[key] has just created, becomes an
      // empty object so that languages can be added to it.
      if (!languages.is_object()) languages = Json::object();
      for (const auto& [language, translation] : value.items())
        if (!blank.contains(key + "/" + language) || !languages.contains(language)) languages[language] = translation;
    } else if (!blank.contains(key) || !former.contains(key)) {
      former[key] = value;
    }
  }
}

struct Merge {
  Json assets = Json::array();
  std::size_t updated = 0;
  std::vector<std::string> kept;     // assets of the former file the table no longer holds
  std::vector<std::string> clashes;  // ids the former file gives to assets that are no content
};

// The former file's assets, each updated from the table's record of the same
// id; the records new to it are added at the end.
std::optional<Merge> MergeWithFormer(const std::filesystem::path& output, const Importer& import) {
  Merge merge;
  std::error_code error;
  // Anything but a file is for the writing to report.
  if (!std::filesystem::is_regular_file(output, error)) {
    // With no former file the table's assets are the whole result, and nothing counts as updated,
    // kept or clashing.
    merge.assets = import.assets();
    return merge;
  }
  std::ifstream in(output, std::ios::binary);
  // With exceptions switched off, text that is not JSON gives a discarded value. That is no array,
  // so the check below refuses it, and a damaged or empty file is left alone instead of being
  // overwritten.
  Json former = Json::parse(in, nullptr, false);
  const auto isAsset = [](const Json& asset) { return asset.is_object() && asset.contains("$id") && asset["$id"].is_string(); };
  if (!former.is_array() || !std::all_of(former.begin(), former.end(), isAsset)) {
    std::cerr << "promenade import: " << output.string()
              << " is there but is not a list of assets; nothing was written (move it away or choose -o)\n";
    return std::nullopt;
  }
  std::map<std::string, std::size_t, std::less<>> imported;
  // The index found by id serves both assets() and blanks().
  for (std::size_t i = 0; i < import.assets().size(); ++i) imported.emplace(import.assets()[i]["$id"].get<std::string>(), i);
  std::set<std::string> done;
  for (Json& asset : former) {
    const std::string id = asset["$id"].get<std::string>();
    auto record = imported.find(id);
    if (record == imported.end()) {
      merge.kept.push_back(id);
    } else if (asset.value("$class", "") != "Content") {
      // Another kind of asset by that id: the table's record must not overwrite it.
      merge.clashes.push_back(id);
      // Marked as done although the record is not used; otherwise the loop at the end would add it
      // as a second asset with the same id.
      done.insert(id);
    } else {
      Update(asset, import.assets()[record->second], import.blanks()[record->second]);
      ++merge.updated;
      done.insert(id);
    }
    // Former assets go into the result in their old order, whether updated, kept or clashing, so
    // importing again does not shuffle the file.
    merge.assets.push_back(std::move(asset));
  }
  for (const Json& asset : import.assets())
    if (!done.contains(asset["$id"].get<std::string>())) merge.assets.push_back(asset);
  return merge;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file yields an empty string, not a failure to read; ReadHeader is where an empty
  // table is reported.
  text << in.rdbuf();
  return std::move(text).str();
}

// The table as UTF-8: converted from the encoding given, else checked to be
// UTF-8 already, since the assets written are JSON. Reports a table that is not.
std::optional<std::string> TableText(std::string bytes, const Options& options) {
  if (options.encoding) return engine::ConvertToUtf8(bytes, options.encoding);
  auto bad = engine::FirstNonUtf8(bytes);
  if (!bad) return bytes;
  const auto line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(*bad), '\n');
  char byte[8];
  // The cast keeps a byte such as 0xE9 from being widened as a negative number, which would print
  // more digits than the two wanted.
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(bytes[*bad]));
  std::cerr << options.table.string() << ":" << line << ": error: the table is not UTF-8 (the byte " << byte
            << "); save it as UTF-8, or name its encoding with --encoding latin1 or --encoding windows-1252\n";
  return std::nullopt;
}

std::string Counted(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace

int RunImport(int argc, char** argv) {
  if (IsGeoJSONImport(argc, argv)) return RunGeoJSONImport(argc, argv);
  auto options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return 2;
  }
  if (!ChooseOutput(*options)) return 2;
  engine::World world;
  try {
    // Must come before the import, since NumberOf checks cells against the current culture. An
    // exception for a culture that cannot be used ends with exit code 2, before the table is read.
    if (options->culture) engine::Culture::SetCurrent(world, engine::Culture(*options->culture));
  } catch (const std::invalid_argument& error) {
    std::cerr << "promenade import: " << error.what() << "\n";
    return 2;
  }
  if (std::string problem = engine::NotARegularFile(options->table, options->table.string()); !problem.empty()) {
    std::cerr << "promenade import: " << problem << "\n";
    return 1;
  }
  auto bytes = ReadFile(options->table);
  if (!bytes) {
    std::cerr << "promenade import: cannot read " << options->table << "\n";
    return 1;
  }
  auto text = TableText(std::move(*bytes), *options);
  if (!text) return 1;
  std::string tableName = options->table.string();
  Importer import(tableName, std::move(*text), options->delimiter);
  if (!import.ReadHeader()) return 1;
  import.ImportAll();
  // The former file is read only after the whole table has been, and the output is untouched until
  // ReplaceFile, so a return before that leaves it as it was.
  auto merge = MergeWithFormer(options->output, import);
  if (!merge) return 1;
  // Kept assets are only a note and do not affect the exit code, while clashes do.
  for (const std::string& id : merge->kept)
    std::cerr << options->output.string() << ": note: '" << id << "' is not in the table; kept as it was\n";
  for (const std::string& id : merge->clashes)
    std::cerr << options->output.string() << ": error: '" << id
              << "' is an asset other than a content there; the table's record is skipped\n";
  std::error_code error;
  if (options->output.has_parent_path()) std::filesystem::create_directories(options->output.parent_path(), error);
  if (std::string problem = ReplaceFile(options->output, engine::DumpJson(merge->assets, 2) + "\n"); !problem.empty()) {
    std::cerr << "promenade import: " << problem << "\n";
    return 1;
  }
  // A clashing record was accepted by the Importer but not written, so it moves from one count to
  // the other: 10 assets, 1 clash and 2 skipped records give 9 contents imported and 3 records
  // skipped.
  std::cout << "Imported " << Counted(import.assets().size() - merge->clashes.size(), "content") << " from " << tableName << " into "
            << options->output.string() << " (" << Counted(import.warnings(), "warning") << ", "
            << Counted(import.skipped() + merge->clashes.size(), "record") << " skipped";
  if (merge->updated > 0) std::cout << "; " << merge->updated << " updated, the fields set by hand kept";
  std::cout << ")\n";
  // Warnings alone still count as success, and a result of 1 here does not mean that nothing was
  // written.
  return import.skipped() > 0 || !merge->clashes.empty() ? 1 : 0;
}

}  // namespace promenade::app
