// The demo tour shipped with the app opens without a single problem.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/ValidateCommand.h"

namespace {

TEST(DemoTour, ValidatesWithoutProblems) {
  std::ostringstream out, err;
  int status = promenade::RunValidate(std::filesystem::path(PROMENADE_SOURCE_DIR) / "tours" / "demo", out, err);
  EXPECT_EQ(status, 0) << out.str() << err.str();
  EXPECT_THAT(out.str(), ::testing::MatchesRegex("tour \"[^\"]+\": [^\n]*: no problems\n"));
}

}  // namespace
