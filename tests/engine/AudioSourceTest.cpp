// An audio source on the silent sink: playback follows the frame clock, so
// every time read here is exact.
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/AudioTone.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldTest.h"

namespace {

using engine::AudioClip;
using engine::AudioDataLoadState;
using engine::AudioOutput;
using engine::LogLevel;
using promenade::testing::Tone;

class AudioSourceTest : public promenade::testing::WorldTest {
 protected:
  // Members are initialised before this body runs, so the source below already exists when the
  // output is set. The setting therefore has to be read later than AddComponent, which the first
  // test confirms by asking for the output.
  AudioSourceTest() { world.State<engine::AudioSettings>().output = AudioOutput::Silent; }

  // The world owns the clip, so the reference stays good until the world goes or the clip is
  // destroyed through it.
  AudioClip& ToneOf(float seconds) { return world.Own(promenade::testing::ToneClip(Tone{.seconds = seconds})); }
  // Leaves the source stopped at time zero whatever it did before, because setting a clip rewinds
  // it; callers chain Play to start it.
  engine::AudioSource& SourceWith(AudioClip& clip) {
    source.SetClip(clip);
    return source;
  }

  engine::AudioSource& source = world.CreateGameObject("Speaker").AddComponent<engine::AudioSource>();
};

TEST_F(AudioSourceTest, PlaybackTimeStartsOnTheFrameAfterPlayAndFollowsTheFrameClock) {
  SourceWith(ToneOf(2)).Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.time(), 0);
  Step();
  EXPECT_NEAR(source.time(), kFrame, 1e-6);
  // One frame has already been played, so the rest of the first second is stepped here to land on
  // 1.0.
  StepSeconds(1 - kFrame);
  EXPECT_NEAR(source.time(), 1.0f, kFrame) << "one second of frames plays one second";
  EXPECT_NEAR(source.time(), 1.0f, 1e-4) << "and exactly so";
  EXPECT_EQ(engine::AudioSystem::Of(world).output(), AudioOutput::Silent);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceThatPlayResumesAndStopRewinds) {
  SourceWith(ToneOf(2)).Play();
  StepSeconds(0.5f);
  // The half second stepped after this must not move the time: it reads 0.5 before and after, and
  // the next Play goes on from there to 0.75.
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  StepSeconds(0.5f);
  EXPECT_NEAR(source.time(), 0.5f, 1e-4);
  source.Play();
  StepSeconds(0.25f);
  EXPECT_NEAR(source.time(), 0.75f, 1e-4);
  // A second Play must not restart the clip: from 0.75, another quarter second has to give 1.0
  // rather than 0.25.
  source.Play();  // already playing: goes on
  StepSeconds(0.25f);
  EXPECT_NEAR(source.time(), 1.0f, 1e-4);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0);
  source.Play();
  StepSeconds(0.25f);
  EXPECT_NEAR(source.time(), 0.25f, 1e-4) << "played from the start after Stop";
}

TEST_F(AudioSourceTest, AtTheEndTheSourceStopsAtTimeZeroUnlessItLoops) {
  SourceWith(ToneOf(0.5f)).Play();
  StepSeconds(0.5f);
  // The half second reaches the clip's end; one more frame puts playback clearly past it, where a
  // source that does not loop stops and rewinds.
  Step();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0);

  source.SetLoop(true);
  source.Play();
  // 0.75 seconds into a clip of 0.5 is one full pass and 0.25 of the next.
  StepSeconds(0.75f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.25f, 1e-4) << "wrapped round once";
}

TEST_F(AudioSourceTest, SetTimeSeeksWithinTheClipWhetherPlayingOrNot) {
  SourceWith(ToneOf(2));
  // Seeking is done before Play here, and Play must start from the sought place: 1.25 plus a
  // quarter second gives 1.5.
  source.SetTime(1.25f);
  EXPECT_FLOAT_EQ(source.time(), 1.25f);
  source.Play();
  StepSeconds(0.25f);
  EXPECT_NEAR(source.time(), 1.5f, 1e-4);
  source.SetTime(0.5f);
  EXPECT_FLOAT_EQ(source.time(), 0.5f);
  StepSeconds(0.25f);
  EXPECT_NEAR(source.time(), 0.75f, 1e-4);

  // Seeks outside the clip land on its nearest end: -3 gives 0 and 99 gives the clip's length of
  // 2. NaN compares false with everything, so a plain pair of comparisons could let it through; it
  // has to become 0.
  const struct {
    float seek;
    float time;
  } clamped[] = {{-3, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {99, 2}};
  for (const auto& c : clamped) {
    source.SetTime(c.seek);
    EXPECT_FLOAT_EQ(source.time(), c.time) << "seek to " << c.seek;
  }
  // The last seek of the table left the source at 2, the clip's end, while still playing, so the
  // next frame finds nothing more to play and stops it.
  Step();
  EXPECT_FALSE(source.isPlaying()) << "a seek to the end ends the clip";
}

TEST_F(AudioSourceTest, ANewClipStopsAndRewinds) {
  SourceWith(ToneOf(2)).Play();
  StepSeconds(0.5f);
  source.SetClip(ToneOf(1));
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0);
  // With no clip set, Play is allowed but leaves the source stopped.
  source.SetClip(nullptr);
  source.Play();
  EXPECT_FALSE(source.isPlaying()) << "nothing to play";
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlayAndDisablingStopsIt) {
  SourceWith(ToneOf(2)).Play();
  StepSeconds(0.5f);
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  // The list holds exactly one warning, so disabling a playing source is silent and the refused
  // Play is what logs.
  EXPECT_EQ(log.Lines(LogLevel::Warning), std::vector<std::string>{"AudioSource : Can not play a disabled audio source"});
}

TEST_F(AudioSourceTest, ADestroyedClipStopsItsSource) {
  AudioClip& clip = ToneOf(2);
  SourceWith(clip).Play();
  StepSeconds(0.5f);
  // The clip goes at once, while the source still refers to it. By the end of the next frame the
  // source has to be stopped and its clip reference has to test as empty.
  world.DestroyImmediate(clip);
  Step();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FALSE(source.clip());
}

TEST_F(AudioSourceTest, AFileClipDecodesWhenFirstPlayedAndLongOnesStream) {
  promenade::testing::TempDir dir;
  promenade::testing::WriteTone(dir / "guide.ogg", Tone{.seconds = 3}, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  world.State<engine::AudioSettings>().streamAboveSeconds = 2;
  for (bool streamed : {false, true}) {
    SCOPED_TRACE(streamed ? "streamed" : "whole");
    // The limit is compared with the clip's 3 seconds: at 2 the clip is above it and is streamed,
    // at 30 it is decoded whole. Both ways must look the same from outside.
    world.State<engine::AudioSettings>().streamAboveSeconds = streamed ? 2 : 30;
    // Each pass needs a clip of its own, since one that was loaded in the first pass could not
    // show the Unloaded state again.
    AudioClip& clip = world.Own(std::make_unique<AudioClip>(dir / "guide.ogg"));
    SourceWith(clip);
    StepSeconds(0.5f);
    EXPECT_EQ(clip.loadState(), AudioDataLoadState::Unloaded) << "not decoded until played";
    source.Play();
    Step();
    EXPECT_EQ(clip.loadState(), AudioDataLoadState::Loaded) << "the frame after Play waited for the decode";
    EXPECT_NEAR(source.time(), kFrame, 1e-6);
    // Together with the frame already played this makes 3 seconds, the full clip; the further 0.1
    // second below takes playback past the end.
    StepSeconds(3 - kFrame);
    EXPECT_NEAR(source.time(), 3.0f, 1e-3);
    StepSeconds(0.1f);
    EXPECT_FALSE(source.isPlaying());
  }
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

TEST_F(AudioSourceTest, AClipThatFailsToDecodeLogsAndStops) {
  promenade::testing::TempDir dir;
  promenade::testing::WriteTone(dir / "gone.wav", Tone{.seconds = 1}, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  AudioClip& clip = world.Own(std::make_unique<AudioClip>(dir / "gone.wav"));
  // The file goes after the clip is made but before it is played. Since decoding waits for the
  // first Play, the clip is constructed without trouble and the failure shows up on the next
  // frame.
  std::filesystem::remove(dir / "gone.wav");
  SourceWith(clip).Play();
  Step();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(clip.loadState(), AudioDataLoadState::Failed);
  ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  // Only the beginning of the message is compared; the reason after the colon is left open.
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "AudioClip : Cannot open \"" + (dir / "gone.wav").string() + "\": "));
}

// PROMENADE_AUDIO_OUTPUT chooses when the World's setting leaves it to Auto.
TEST(AudioOutputTest, TheWorldSettingWinsOverTheEnvironment) {
  struct Case {
    AudioOutput setting;
    const char* environment;
  };
  // The value is copied into a string because the pointer from getenv may no longer be valid once
  // setenv changes the variable.
  const std::optional<std::string> saved =
      getenv("PROMENADE_AUDIO_OUTPUT") ? std::optional<std::string>(getenv("PROMENADE_AUDIO_OUTPUT")) : std::nullopt;
  // Both rows must end up silent, for different reasons: in the first the setting is Auto and the
  // variable decides, in the second the setting is Silent and overrides a variable that asks for
  // the device.
  for (const Case& c : {Case{AudioOutput::Auto, "silent"}, Case{AudioOutput::Silent, "device"}}) {
    setenv("PROMENADE_AUDIO_OUTPUT", c.environment, 1);
    engine::World world;
    // The setting is made before AudioSystem::Of first asks for this world's audio, so it is in
    // place when the output is chosen.
    world.State<engine::AudioSettings>().output = c.setting;
    EXPECT_EQ(engine::AudioSystem::Of(world).output(), AudioOutput::Silent) << c.environment;
    EXPECT_EQ(engine::AudioSystem::Of(world).driver(), "");
  }
  if (saved) {
    setenv("PROMENADE_AUDIO_OUTPUT", saved->c_str(), 1);
  } else {
    unsetenv("PROMENADE_AUDIO_OUTPUT");
  }
}

}  // namespace
