// The browser build's cultures come from the browser's Intl: a culture's
// symbols (decimal and group separators, signs, exponent, infinity, NaN) are
// read from Intl.NumberFormat, and numbers are read here with the same strict
// grammar ICU's strict parser follows on the desktop.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/core/ParseNumber.h"
#include "engine/scene/World.h"
#include "engine/text/Culture.h"

namespace engine {

namespace {

struct Symbols {
  std::string name;
  std::string decimal, group, plus, minus, exponent, infinity, nan;
};

// clang-format off
// The culture's tag and symbols, one a line; empty when the browser has no
// data for the name. malloc'ed; an empty name is the browser's own language.
EM_JS(char*, promenade_culture_symbols, (const char* name), {
  let tag = UTF8ToString(name).replace(/_/g, "-");
  let lines = "";
  try {
    if (tag === "") tag = (globalThis.navigator && navigator.language) || "en-US";
    const canonical = Intl.getCanonicalLocales(tag)[0];
    if (Intl.NumberFormat.supportedLocalesOf(canonical).length > 0) {
      const part = (value, type, options) =>
        (new Intl.NumberFormat(canonical, options).formatToParts(value).find((p) => p.type === type) || {value: ""}).value;
      // Named as an author writes it: language, script and region, without
      // the variants and extensions a system locale may add.
      const locale = new Intl.Locale(canonical);
      const authorTag = [locale.language, locale.script, locale.region].filter(Boolean).join("-");
      lines = [authorTag, part(1.5, "decimal"), part(12345, "group", {useGrouping: true}),
               part(1, "plusSign", {signDisplay: "always"}) || "+", part(-1, "minusSign") || "-",
               part(1e5, "exponentSeparator", {notation: "scientific"}) || "E", part(Infinity, "infinity"),
               part(NaN, "nan")].join("\n");
    }
  } catch (error) {}
  const size = lengthBytesUTF8(lines) + 1;
  const out = _malloc(size);
  stringToUTF8(lines, out, size);
  return out;
});
// clang-format on

bool IsNumberWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsNumberWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsNumberWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool Take(std::string_view& text, const std::string& symbol) {
  if (symbol.empty() || text.substr(0, symbol.size()) != symbol) return false;
  text.remove_prefix(symbol.size());
  return true;
}

// The spaces cultures group digits with, which read as one another, as ICU reads them.
constexpr const char* kSpaces[] = {" ", "\u00a0", "\u202f"};

bool IsSpace(const std::string& symbol) {
  return std::any_of(std::begin(kSpaces), std::end(kSpaces), [&](const char* space) { return symbol == space; });
}

bool TakeGroup(std::string_view& text, const std::string& group) {
  if (!IsSpace(group)) return Take(text, group);
  return std::any_of(std::begin(kSpaces), std::end(kSpaces), [&](const char* space) { return Take(text, space); });
}

// The exponent's letter in either case.
bool TakeExponent(std::string_view& text, const std::string& exponent) {
  std::string lower = exponent;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Take(text, exponent) || Take(text, lower);
}

std::string Digits(std::string_view& text) {
  std::string digits;
  while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
    digits += text.front();
    text.remove_prefix(1);
  }
  return digits;
}

// [sign] integer part (grouped in threes after the first group when groups
// are allowed) [decimal part] [exponent], as a C-locale number; none when the
// text is not that as a whole.
std::optional<std::string> Plain(std::string_view text, const Symbols& f, bool integerOnly) {
  std::string plain;
  if (Take(text, f.plus)) {
    if (text.substr(0, f.minus.size()) == f.minus || text.substr(0, f.plus.size()) == f.plus) return std::nullopt;
  } else if (Take(text, f.minus) || Take(text, "-")) {
    plain += '-';
  }
  std::string integer = Digits(text);
  if (integer.empty()) return std::nullopt;
  if (!integerOnly && integer.size() <= 3) {
    std::string_view rest = text;
    while (TakeGroup(rest, f.group)) {
      const std::string group = Digits(rest);
      if (group.size() != 3) return std::nullopt;
      integer += group;
      text = rest;
    }
  }
  plain += integer;
  if (!integerOnly && Take(text, f.decimal)) {
    const std::string fraction = Digits(text);
    plain += "." + fraction;
  }
  if (!integerOnly && TakeExponent(text, f.exponent)) {
    plain += 'e';
    if (Take(text, f.minus) || Take(text, "-")) plain += '-';
    const std::string exponent = Digits(text);
    if (exponent.empty()) return std::nullopt;
    plain += exponent;
  }
  if (!text.empty()) return std::nullopt;
  return plain;
}

std::string Localized(std::string_view plain, const Symbols& f) {
  std::string localized;
  for (char c : plain) {
    if (c == '.') {
      localized += f.decimal;
    } else if (c == '-') {
      localized += f.minus;
    } else if (c == 'e') {
      localized += f.exponent;
    } else {
      localized += c;
    }
  }
  return localized;
}

}  // namespace

struct Culture::Formats : Symbols {};

Culture::Culture(std::shared_ptr<const Formats> formats) : _formats(std::move(formats)) {}

Culture::Culture(std::string_view name) {
  char* symbols = promenade_culture_symbols(std::string(name).c_str());
  std::string lines(symbols);
  std::free(symbols);
  if (name.empty() || lines.empty()) throw std::invalid_argument("Unknown culture '" + std::string(name) + "'");
  auto formats = std::make_shared<Formats>();
  std::string* fields[] = {&formats->name, &formats->decimal, &formats->group, &formats->plus,
                           &formats->minus, &formats->exponent, &formats->infinity, &formats->nan};
  std::size_t start = 0;
  for (std::string* field : fields) {
    const std::size_t end = std::min(lines.find('\n', start), lines.size());
    *field = lines.substr(start, end - start);
    start = end + 1;
  }
  _formats = std::move(formats);
}

Culture Culture::System() {
  static const Culture system = [] {
    char* symbols = promenade_culture_symbols("");
    const std::string tag(symbols, std::string_view(symbols).find('\n'));
    std::free(symbols);
    return Culture(tag);
  }();
  return system;
}

const std::string& Culture::name() const { return _formats->name; }

std::optional<float> Culture::ParseFloat(std::string_view text) const {
  const auto plain = Plain(Trimmed(text), *_formats, false);
  if (!plain) return std::nullopt;
  const std::optional<double> value = ParseDouble(*plain);
  if (!value || (std::isfinite(*value) && std::abs(*value) > std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(*value);
}

std::optional<std::int32_t> Culture::ParseInt(std::string_view text) const {
  const auto plain = Plain(Trimmed(text), *_formats, true);
  if (!plain) return std::nullopt;
  const long long value = std::strtoll(plain->c_str(), nullptr, 10);
  if (plain->size() > 12 || value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string Culture::Format(float value) const {
  if (std::isnan(value)) return _formats->nan;
  if (std::isinf(value)) return (value < 0 ? _formats->minus : std::string()) + _formats->infinity;
  return Localized(FormatShortest(value), *_formats);
}

std::string Culture::Format(std::int32_t value) const { return Localized(std::to_string(value), *_formats); }

}  // namespace engine
