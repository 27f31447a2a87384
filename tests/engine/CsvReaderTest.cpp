/*
 * Reads small CSV texts and checks the records, the line numbers and the reports of malformed
 * records that come out. Most tests go through ReadAll, which gathers good and bad records side by
 * side, each with the line where it starts. The reader is expected to recover after a bad record
 * by reading on from the following line, so one stray quote does not swallow what comes after it.
 * The last tests turn fields into numbers and enum members through converters.
 */
#include "engine/text/CsvReader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

struct ReadResult {
  std::vector<std::pair<std::size_t, Fields>> records;  // line, fields
  std::vector<std::pair<std::size_t, std::string>> bad;
};

ReadResult ReadAll(std::string text) {
  ReadResult result;
  engine::CsvOptions options;
  // The reason arrives as a view and is stored as a string of its own. The callback writes into
  // result by reference, which works because the reader is gone before result is.
  options.onBadRecord = [&](std::size_t line, std::string_view reason) { result.bad.emplace_back(line, reason); };
  engine::CsvReader reader(std::move(text), options);
  EXPECT_TRUE(reader.ReadHeader());
  while (reader.Read()) result.records.emplace_back(reader.row().line(), reader.row().fields());
  // Whatever was malformed, the reader must have gone through the text to its very end.
  EXPECT_EQ(reader.position(), reader.size());
  return result;
}

TEST(CsvReader, ReadsQuotedFieldsWithDelimitersQuotesAndLineBreaks) {
  auto result = ReadAll(
      "\xEF\xBB\xBFid,text\r\n"
      "a,\"one, two\"\r\n"
      "b,\"say \"\"hi\"\"\"\r\n"
      "c,\"first\r\nsecond\"\r\n"
      "\r\n"
      "d, spaced \n"
      "e,");
  std::vector<std::pair<std::size_t, Fields>> expected = {
      {2, {"a", "one, two"}},
      {3, {"b", "say \"hi\""}},
      {4, {"c", "first\r\nsecond"}},
      {7, {"d", " spaced "}},
      {8, {"e", ""}},
  };
  EXPECT_EQ(result.records, expected);
  EXPECT_TRUE(result.bad.empty());
}

TEST(CsvReader, SkipsMalformedRecordsAndReportsTheLineWhereTheyStart) {
  auto result = ReadAll(
      "id,text\n"
      "a,\"closed\"trailing\n"
      "b,fine\n"
      "c,\"two\nlines\"x\n"
      "d,un\"quoted\n"
      "e,too,many\n"
      "f,last\n");
  std::vector<std::pair<std::size_t, Fields>> expected = {{3, {"b", "fine"}}, {8, {"f", "last"}}};
  EXPECT_EQ(result.records, expected);
  ASSERT_EQ(result.bad.size(), 5u);
  EXPECT_EQ(result.bad[0].first, 2u);
  EXPECT_EQ(result.bad[1].first, 4u);
  EXPECT_EQ(result.bad[2].first, 5u) << "the record of two lines is read again from its second line, itself malformed";
  EXPECT_EQ(result.bad[3].first, 6u);
  EXPECT_EQ(result.bad[4], (std::pair<std::size_t, std::string>{7, "3 fields where the header has 2"}));
}

TEST(CsvReader, AStrayQuoteLosesOnlyItsOwnRecordWhenALaterQuoteClosesIt) {
  // The quote on line 2 opens a field that line 5's first quote closes; the
  // records between are read again rather than taken as its text.
  auto result = ReadAll(
      "id,text\n"
      "a,\"stray\n"
      "b,kept\n"
      "c,kept too\n"
      "d,\"quoted\"\n"
      "e,last\n");
  std::vector<std::pair<std::size_t, Fields>> expected = {
      {3, {"b", "kept"}}, {4, {"c", "kept too"}}, {5, {"d", "quoted"}}, {6, {"e", "last"}}};
  EXPECT_EQ(result.records, expected);
  EXPECT_EQ(result.bad, (std::vector<std::pair<std::size_t, std::string>>{
                            {2, "a quote is misplaced (quote a field that holds one, and double it)"}}));
}

TEST(CsvReader, AnUnclosedQuoteLosesOnlyItsOwnRecord) {
  auto result = ReadAll(
      "id,text\n"
      "a,\"never closed\n"
      "b,kept\n"
      "c,kept too");
  std::vector<std::pair<std::size_t, Fields>> expected = {{3, {"b", "kept"}}, {4, {"c", "kept too"}}};
  EXPECT_EQ(result.records, expected);
  ASSERT_EQ(result.bad.size(), 1u);
  EXPECT_EQ(result.bad[0].first, 2u);
}

TEST(CsvReader, ReadsColumnsThroughTheirConverters) {
  // Another delimiter is used here, and bad records are given no callback.
  engine::CsvReader reader("name;count;weight\nx;12;2.5\ny;many;2.5\n", {.delimiter = ';', .onBadRecord = {}});
  ASSERT_TRUE(reader.ReadHeader());
  reader.SetConverter("count", std::make_shared<engine::Int32TypeConverter>());
  reader.SetConverter("weight", std::make_shared<engine::FloatTypeConverter>());
  ASSERT_TRUE(reader.Read());
  EXPECT_EQ(reader.row().Get<std::int32_t>("count"), 12);
  EXPECT_FLOAT_EQ(reader.row().Get<float>("weight"), 2.5f);
  EXPECT_EQ(reader.row().Field("name"), "x");
  EXPECT_EQ(reader.row().Field("missing"), std::nullopt);
  // No converter was set for name, which makes this a mistake of the caller and not of the data,
  // so it is a logic_error.
  EXPECT_THROW(reader.row().Get<float>("name"), std::logic_error);
  ASSERT_TRUE(reader.Read());
  try {
    // Reading the record succeeded, as it has the right number of fields; the text is converted
    // when the value is asked for, so the failure shows up here with its line and column.
    reader.row().Get<std::int32_t>("count");
    ADD_FAILURE() << "'many' is no integer";
  } catch (const engine::TypeConverterException& error) {
    EXPECT_EQ(error.line(), 3u);
    EXPECT_EQ(error.column(), "count");
  }
}

TEST(CsvReader, EnumConverterReadsMemberNamesAndWritesThem) {
  enum class Kind { Small, Large };
  engine::EnumTypeConverter<Kind> converter({{"Small", Kind::Small}, {"Large", Kind::Large}});
  // Three records for three cases: a member's name, the number behind a member, and a name in the
  // wrong case. Large is the second member, so 1 stands for it.
  engine::CsvReader reader("k\nLarge\n1\nlarge\n");
  ASSERT_TRUE(reader.ReadHeader());
  engine::MemberMapData member{"k", 0};
  std::vector<std::any> read;
  while (reader.Read()) {
    try {
      read.push_back(converter.ConvertFromString(reader.row().fields()[0], reader.row(), member));
    } catch (const engine::TypeConverterException&) {
      // An empty entry keeps the results in step with the records, so read[2] is still the third
      // one.
      read.emplace_back();
    }
  }
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(std::any_cast<Kind>(read[0]), Kind::Large);
  EXPECT_EQ(std::any_cast<Kind>(read[1]), Kind::Large);
  EXPECT_FALSE(read[2].has_value()) << "member names are matched exactly";
  EXPECT_EQ(converter.ConvertToString(Kind::Small, member), "Small");
}

}  // namespace
