// docs/fields.md is what `promenade docs` writes from the classes' registrations.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/CommandRunner.h"

namespace promenade {
namespace {

// Without -o the reference goes to standard output, so the committed file is compared and never
// overwritten.
TEST(FieldDocs, TheCommittedReferenceIsCurrent) {
  testing::ScratchFolder scratch("field-docs");
  auto result = testing::RunPromenade({"docs"}, scratch.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("| `moreQuestions` | a list of an object of Question fields | `[]` |"), std::string::npos);
  // Compared inside EXPECT_TRUE so that a difference prints the command to run and not both whole
  // documents.
  EXPECT_TRUE(result.out == testing::ReadText(std::string(PROMENADE_SOURCE_DIR) + "/docs/fields.md"))
      << "docs/fields.md is out of date: run build/app/promenade docs -o docs/fields.md";
}

}  // namespace
}  // namespace promenade
