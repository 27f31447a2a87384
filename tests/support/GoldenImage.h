#pragma once
// Pictures compared with a golden picture kept in the repository. They differ
// where more than 1 % of the pixels are off by more than 40 steps on a channel
// (anti-aliasing and rasteriser rounding may move single edge pixels). With
// PROMENADE_UPDATE_GOLDEN set, the picture becomes the new golden one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"

namespace promenade::testing {

inline ::testing::AssertionResult MatchesGolden(const engine::Image& actual, const std::filesystem::path& golden) {
  if (std::getenv("PROMENADE_UPDATE_GOLDEN")) engine::WritePng(golden, actual);
  engine::Image expected = engine::LoadImageFile(golden);
  if (expected.width != actual.width || expected.height != actual.height || expected.channels != actual.channels)
    return ::testing::AssertionFailure() << "the golden picture has another size";
  std::size_t off = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); i += 3) {
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(actual.pixels[i + c] - expected.pixels[i + c]));
    off += worst > 40 ? 1 : 0;
  }
  std::size_t pixels = actual.pixels.size() / 3;
  if (off * 100 <= pixels) return ::testing::AssertionSuccess();
  std::filesystem::path written = std::filesystem::path(::testing::TempDir()) / golden.filename();
  engine::WritePng(written, actual);
  return ::testing::AssertionFailure() << off << " of " << pixels << " pixels differ; this run's picture is "
                                       << written;
}

}  // namespace promenade::testing
