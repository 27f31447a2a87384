// The loader's waits, in both builds: with worker threads, and in the
// browser's, where the main thread itself decodes what is queued.
#include "engine/render/TextureLoader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "tests/support/WorldTest.h"

namespace {

using TextureLoaderTest = promenade::testing::WorldTest;

TEST_F(TextureLoaderTest, WaitIdleFinishesEveryQueuedDecodeAndWaitForAnyOne) {
  auto& loader = engine::TextureLoader::Of(world);
  const std::vector<std::uint8_t> png = engine::EncodePng(engine::Image(3, 2, 3));
  std::vector<std::string> done;
  const auto decode = [&](const std::string& name) {
    loader.Decode(png, [&done, name](engine::DecodeResult& result) {
      done.push_back(name + (result.error.empty() ? " " : " failed ") + std::to_string(result.image.width));
    });
  };
  for (const char* name : {"a", "b", "c", "d", "e"}) decode(name);
  loader.WaitIdle();
  EXPECT_EQ(loader.ApplyFinished(), 5) << "every job decoded by the wait";
  std::sort(done.begin(), done.end());  // in the order they finished
  EXPECT_EQ(done, (std::vector<std::string>{"a 3", "b 3", "c 3", "d 3", "e 3"}));

  decode("f");
  EXPECT_TRUE(loader.WaitForAny());
  EXPECT_EQ(loader.ApplyFinished(), 1);
  EXPECT_FALSE(loader.WaitForAny()) << "nothing left on its way";
}

}  // namespace
