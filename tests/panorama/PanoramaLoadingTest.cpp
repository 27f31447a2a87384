// What the visitor waits for between a tap and a sharp panorama: the pictures
// decode from the tap on, while the cover fades in, and the cover holds while
// opaque until they are all there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "engine/render/TextureLoader.h"
#include "tests/panorama/PanoramaLoadingWorld.h"

namespace promenade {
namespace {

using LoadState = Texture2D::LoadState;
using PanoramaLoadingTest = testing::PanoramaLoadingWorld;

TEST_F(PanoramaLoadingTest, DecodingStartsAtTheTapAndTheOpaqueCoverHoldsUntilEveryPictureIsThere) {
  Start();
  Panorama& shown = MakePanorama({FileFaceSet("set")}, false);
  Choose(MakePOI("poi", &shown));
  EXPECT_TRUE(AllIn(shown, {LoadState::Loading, LoadState::Loaded})) << "decoding while the cover fades in";

  // One picture kept from arriving, as a slow decode would, a second past the fade-in.
  Texture2D& late = *shown.PrimaryFaces().front;
  for (int frame = 0; frame < 60; ++frame) {
    late.Release();
    Step();
    ASSERT_FALSE(panorama->activeSelf()) << "frame " << frame << ": shown with a picture missing";
  }
  EXPECT_EQ(fader->alpha(), 1) << "the cover holds while opaque";

  for (int frame = 0; frame < 60 && !panorama->activeSelf(); ++frame) {
    loader.WaitIdle();
    Step();
  }
  ASSERT_TRUE(panorama->activeSelf()) << "shown once the last picture arrived";
  EXPECT_TRUE(display->PicturesReady());
  StepSeconds(kFade);
  EXPECT_EQ(fader->alpha(), 0);
}

TEST_F(PanoramaLoadingTest, APictureThatCannotLoadDoesNotHoldTheCover) {
  Start();
  Panorama& shown = MakePanorama({FileFaceSet("set")}, false);
  std::filesystem::remove(*shown.PrimaryFaces().left->file());
  Choose(MakePOI("poi", &shown));
  loader.WaitIdle();
  const int frames = StepToTheFirstFrameAfterTheFade();
  EXPECT_LE(frames, FramesOfAnUnheldFade()) << "no hold";
  EXPECT_TRUE(panorama->activeSelf());
  EXPECT_EQ(log.Lines(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace promenade
