#include "engine/text/Unicode.h"

#include <gtest/gtest.h>

namespace {

TEST(Unicode, NormalizesBetweenComposedAndDecomposedForms) {
  const std::string composed = "\u00e9t\u00e9";      // été, one code point per letter
  const std::string decomposed = "e\u0301te\u0301";  // e + combining acute
  EXPECT_EQ(engine::Normalize(composed, engine::NormalizationForm::D), decomposed);
  EXPECT_EQ(engine::Normalize(decomposed, engine::NormalizationForm::C), composed);
}

TEST(Unicode, TellsGeneralCategories) {
  EXPECT_EQ(engine::CategoryOf(U'A'), engine::GeneralCategory::Lu);
  EXPECT_EQ(engine::CategoryOf(U'\u0301'), engine::GeneralCategory::Mn);
  EXPECT_EQ(engine::CategoryOf(U'\u00a0'), engine::GeneralCategory::Zs);
  EXPECT_EQ(engine::CategoryOf(U'7'), engine::GeneralCategory::Nd);
  EXPECT_EQ(engine::RemoveCategory("e\u0301a\u0308", engine::GeneralCategory::Mn), "ea");
}

TEST(Unicode, UpperCasesAndTellsBlankText) {
  EXPECT_EQ(engine::ToUpperInvariant("vid\u00e9o i"), "VID\u00c9O I");
  EXPECT_TRUE(engine::IsBlank(""));
  EXPECT_TRUE(engine::IsBlank(" \t\u00a0\u2003"));
  EXPECT_FALSE(engine::IsBlank(" x "));
}

}  // namespace
