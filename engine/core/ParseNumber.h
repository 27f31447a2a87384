#pragma once
// A decimal number that is the whole text, read as std::from_chars reads a
// double (no leading spaces, no '+', no hexadecimal; "inf" and "nan" are
// numbers), for the standard libraries that lack floating-point from_chars.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<double> ParseDouble(std::string_view text);

}  // namespace engine

namespace engine {

// The shortest text that reads back as the same number, as std::to_chars
// writes it: fixed or scientific, whichever is shorter (fixed on a tie).
std::string FormatShortest(float value);
std::string FormatShortest(double value);

}  // namespace engine
