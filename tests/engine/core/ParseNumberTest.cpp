/*
 * Checks number conversion both ways with tables of exact expected results: text to double, where
 * anything but a complete number gives no value, and float or double to its shortest text, which
 * must read back as the same number.
 */
#include "engine/core/ParseNumber.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using engine::FormatShortest;
using engine::ParseDouble;

// The whole text has to be used up. std::from_chars alone would read 1 from "1,5" and stop at the
// comma; here that gives no value.
TEST(ParseDouble, ReadsWholeDecimalTextsAsFromCharsDoes) {
  const struct {
    std::string text;
    std::optional<double> value;
  } cases[] = {
      {"0", 0.0},          {"-2.5", -2.5},      {"1e3", 1000.0},        {"6.02E23", 6.02e23},
      {".5", 0.5},         {"46.905955", 46.905955},
      {"", std::nullopt},  {" 1", std::nullopt}, {"1 ", std::nullopt},   {"+1", std::nullopt},
      {"0x10", std::nullopt}, {"-0X1p3", std::nullopt}, {"1,5", std::nullopt}, {"abc", std::nullopt},
      {"1e", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDouble(c.text), c.value);
  }
  EXPECT_TRUE(std::isinf(*ParseDouble("inf")));
  // NaN is unequal even to itself, so it cannot be compared in the table.
  EXPECT_TRUE(std::isnan(*ParseDouble("nan")));
}

// 100000 becomes "1e+05", 5 characters against 6, while 0.001 ties at 5 and stays fixed.
TEST(FormatShortest, WritesTheFewestDigitsThatReadBackFixedOrScientificWhicheverIsShorter) {
  const struct {
    double value;
    bool asFloat;
    std::string text;
  } cases[] = {
      {0.1, true, "0.1"},       {-2.5, true, "-2.5"},    {100000, true, "1e+05"},   {123456, true, "123456"},
      {0.001, true, "0.001"},   {0.0001, true, "1e-04"}, {46.905955, true, "46.905956"},
      {0.1, false, "0.1"},      {46.905955, false, "46.905955"}, {1e300, false, "1e+300"}, {0, false, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The cast picks the overload, and with it the digits: 46.905955 keeps them as a double, but
    // its nearest float is written 46.905956.
    EXPECT_EQ(c.asFloat ? FormatShortest(static_cast<float>(c.value)) : FormatShortest(c.value), c.text);
  }
  // Every float a text of which reads back the same.
  for (float value : {3.14159265f, 1.0f / 3.0f, 16777216.0f, std::numeric_limits<float>::max(),
                      1e-30f})
    EXPECT_EQ(std::stof(FormatShortest(value)), value) << FormatShortest(value);
}

}  // namespace
