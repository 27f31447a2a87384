// The loader's waits, in both builds: with worker threads, and in the
// browser's, where the main thread itself decodes what is queued.
#include "engine/render/TextureLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldTest.h"

namespace {

class TextureLoaderTest : public promenade::testing::WorldTest {
 protected:
  // Decodes a small picture; its completion notes the name and the width.
  void Decode(const std::string& name) {
    loader.Decode(png, [this, name](engine::DecodeResult& result) {
      done.push_back(name + (result.error.empty() ? " " : " failed ") + std::to_string(result.image.width));
    });
  }

  engine::TextureLoader& loader = engine::TextureLoader::Of(world);
  const std::vector<std::uint8_t> png = engine::EncodePng(engine::Image(3, 2, 3));
  std::vector<std::string> done;
};

TEST_F(TextureLoaderTest, WaitIdleFinishesEveryQueuedDecodeAndWaitForAnyOne) {
  for (const char* name : {"a", "b", "c", "d", "e"}) Decode(name);
  loader.WaitIdle();
  EXPECT_EQ(loader.ApplyFinished(), 5) << "every job decoded by the wait";
  std::sort(done.begin(), done.end());  // in the order they finished
  EXPECT_EQ(done, (std::vector<std::string>{"a 3", "b 3", "c 3", "d 3", "e 3"}));

  Decode("f");
  EXPECT_TRUE(loader.WaitForAny());
  EXPECT_EQ(loader.ApplyFinished(), 1);
  EXPECT_FALSE(loader.WaitForAny()) << "nothing left on its way";
}

// The web page downloads the large pictures after the tour opens: a job whose
// file has not arrived yet must neither be taken nor wake a worker for nothing,
// nor hold up the jobs queued behind it.
TEST_F(TextureLoaderTest, APictureStillOnItsWayWaitsWhileTheJobsBehindItDecode) {
  std::atomic<bool> arrived = false;
  loader.fileArriving = [&arrived](const std::filesystem::path&) { return !arrived; };
  loader.uploadOnArrival = false;
  promenade::testing::TempDir folder;
  engine::WritePng(folder / "face.png", engine::Image(4, 2, 3));
  auto& texture = world.Own(std::make_unique<engine::Texture2D>(folder / "face.png"));

  loader.Load(texture);
  Decode("behind");
  loader.WaitIdle();
  EXPECT_EQ(loader.ApplyFinished(), 1);
  EXPECT_EQ(done, std::vector<std::string>{"behind 3"});
  EXPECT_EQ(texture.loadState(), engine::Texture2D::LoadState::Loading);
  EXPECT_EQ(loader.pending(), 1);

  arrived = true;
  Decode("after");  // workers look at the queue again when a job comes
  loader.WaitIdle();
  EXPECT_EQ(loader.ApplyFinished(), 2);
  EXPECT_TRUE(texture.isLoaded());
  EXPECT_EQ(texture.width(), 4);
}

}  // namespace
