// The video player on the silent sink with exact frames: every picture and
// time read here is the same on every machine. The clips (tests/fixtures/video)
// are red for their first second and blue for their second, with a tone.
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/video/VideoSettings.h"
#include "engine/video/VideoTexture.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::LogLevel;

const std::filesystem::path kFolder = std::filesystem::path(PROMENADE_SOURCE_DIR) / "tests/fixtures/video";

// Works without a window or renderer: what the player shows is judged from the pixels in its
// material's textures. One player serves a whole test, and the counters record its end and error
// events.
class VideoPlayerTest : public promenade::testing::WorldTest {
 protected:
  // The player already exists when this body runs, made by its member initialiser, but it has no
  // clip yet, so the settings still come in time.
  VideoPlayerTest() {
    world.State<engine::AudioSettings>().output = engine::AudioOutput::Silent;
    world.State<engine::VideoSettings>().exactFrames = true;
    player._onEnded.AddListener([this] { ++ended; });
    player._onError.AddListener([this] { ++failed; });
  }

  engine::Ref<engine::VideoClip> Clip(const std::string& file) {
    auto& clip = world.Own(std::make_unique<engine::VideoClip>());
    // The first name is the one that appears in log messages; the second is the file to open.
    clip.SetSource("video/" + file, kFolder / file);
    return engine::Ref<engine::VideoClip>(&clip);
  }

  // 'R' or 'B' by the colour planes of the picture shown, '-' without one.
  char Shown() const {
    engine::Material* material = player.material();
    if (!material) return '-';
    auto plane = [&](const char* name) {
      // Takes one byte from the middle of the plane, which is enough as the clips are a single
      // colour at a time. An empty plane counts as 0.
      const auto& pixels = dynamic_cast<engine::VideoTexture&>(*material->GetTexture(name)).pixels();
      return pixels.empty() ? 0 : pixels[pixels.size() / 2];
    };
    // In YUV a strong red has a high V and a strong blue a high U, while greys keep both near 128,
    // so 200 tells them apart; neither gives '?'.
    if (plane("_VTex") > 200) return 'R';
    if (plane("_UTex") > 200) return 'B';
    return '?';
  }

  engine::VideoPlayer& player = world.CreateGameObject("Screen").AddComponent<engine::VideoPlayer>();
  int ended = 0;
  int failed = 0;
};

TEST_F(VideoPlayerTest, EachFormatShowsItsPosterThenPlaysByTheSoundsClockToItsEnd) {
  for (const char* file : {"redblue.mp4", "redblue.webm", "redblue.ogv"}) {
    SCOPED_TRACE(file);
    // The same player goes through all three formats, so the count starts again for each.
    ended = 0;
    player.SetClip(Clip(file));
    ASSERT_TRUE(player.isPrepared()) << player.error();
    EXPECT_NEAR(player.length(), 2.0f, 0.05f);
    EXPECT_EQ(player.width(), 64);
    EXPECT_EQ(Shown(), 'R') << "the first picture shows before Play";
    Step(30);
    EXPECT_EQ(player.time(), 0) << "and stays until Play";
    player.Resume();
    StepSeconds(1.5f);
    EXPECT_EQ(Shown(), 'B');
    EXPECT_NEAR(player.time(), 1.5f, 2 * kFrame);
    EXPECT_NE(player.GetComponent<engine::AudioSource>(), nullptr) << "the sound plays on the player's object";
    // 1.5 + 0.6 = 2.1 seconds, just past the end of the two second clip.
    StepSeconds(0.6f);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Shown(), 'B') << "the last picture stays";
    Step(10);
    EXPECT_EQ(ended, 1) << "the end comes once";
  }
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(VideoPlayerTest, PauseHoldsSeekShowsThePictureSoughtStopRewindsLoopStartsOver) {
  player.Play(Clip("redblue.mp4"));
  StepSeconds(0.5f);
  player.Pause();
  StepSeconds(1);
  EXPECT_NEAR(player.time(), 0.5f, 2 * kFrame);
  EXPECT_EQ(Shown(), 'R');
  player.Seek(1.5f);
  Step();
  EXPECT_EQ(Shown(), 'B') << "a picture sought while paused shows at once";
  EXPECT_FALSE(player.isPlaying());
  // A quarter of two seconds is 0.5, back in the red half.
  player.SeekFraction(0.25f);
  Step();
  EXPECT_EQ(Shown(), 'R');
  EXPECT_NEAR(player.time(), 0.5f, 0.03f);
  // Playing goes on from the place sought: 0.5 + 1 = 1.5 seconds, in the blue half.
  player.TogglePause();
  StepSeconds(1);
  EXPECT_EQ(Shown(), 'B');
  // Stop goes back to the start but keeps the clip open, so its first picture shows again and
  // Resume works without a new clip.
  player.Stop();
  Step();
  EXPECT_EQ(player.time(), 0);
  EXPECT_EQ(Shown(), 'R');

  player.loop = true;
  player.Resume();
  // 2.5 seconds of a two second clip is half a second into the second round. Starting over does
  // not count as an end.
  StepSeconds(2.5f);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(Shown(), 'R');
  EXPECT_NEAR(player.time(), 0.5f, 0.1f);
}

TEST_F(VideoPlayerTest, AFileItCannotPlayIsReportedOnceAndThePlayerStaysUsable) {
  struct Case {
    const char* file;
    // 0 sets no limit of the test's own; 32 is less than the 64 pixel width of the clip.
    int textureLimit;
    const char* reason;
  };
  const Case cases[] = {
      {"notvideo.mp4", 0, "not a video file (Invalid data found when processing input)"},
      {"mpeg4.mp4", 0, "its pictures are mpeg4, which tours do not use (H.264, VP8, VP9 or Theora)"},
      {"gone.mp4", 0, "the file is missing"},
      {"redblue.mp4", 32, "its pictures are 64x36, larger than the largest texture side, 32"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.file);
    log.Clear();
    failed = 0;
    // The limit is static, so it is set back right after Play to keep it from the next cases. That
    // is enough because Play opens the file and reports the failure before it returns.
    engine::GraphicsDevice::SetTextureSizeLimit(test.textureLimit);
    player.Play(Clip(test.file));
    engine::GraphicsDevice::SetTextureSizeLimit(0);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(player.isPrepared());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.error(), std::string("VideoPlayer : Cannot open \"video/") + test.file + "\": " + test.reason);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.entries()[0].message, player.error());
    // Later steps must neither show a picture nor bring one back from a clip before.
    Step(5);
    EXPECT_EQ(Shown(), '-');
  }
  player.Play(Clip("redblue.mp4"));
  StepSeconds(1.5f);
  EXPECT_EQ(Shown(), 'B') << "the next clip plays";
}

TEST_F(VideoPlayerTest, AClipWithoutSoundPlaysByFrameTimeAndACutOffClipEndsWhereItsDataEnds) {
  player.Play(Clip("mute.mp4"));
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.entries()[0].message, "VideoPlayer : \"video/mute.mp4\" plays without sound: it has no sound track");
  StepSeconds(1.5f);
  // Half a frame is allowed here, against two with sound, because the time is added up from the
  // frames themselves.
  EXPECT_NEAR(player.time(), 1.5f, kFrame / 2);
  EXPECT_EQ(Shown(), 'B');
  StepSeconds(0.6f);
  EXPECT_EQ(ended, 1);

  ended = 0;
  player.Play(Clip("truncated.mp4"));
  // Longer than the whole clip would last, so the player must have run out of data by now. That
  // counts as a normal end, not as an error.
  StepSeconds(2.5f);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(failed, 0);
}

TEST_F(VideoPlayerTest, NoClipToPlayIsAnErrorThatClosesThePlayer) {
  player.Play(Clip("redblue.mp4"));
  // A clip is already open, so this shows that an empty reference closes it instead of leaving it
  // playing.
  player.Play({});
  EXPECT_FALSE(player.isPrepared());
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(log.entries().back().message, "VideoPlayer : No video to play on \"Screen\"");
}

}  // namespace
