// Clips from files and from memory, decoded and mixed: what the mixer puts
// out must be the clip's own sound, whatever the format and the decode mode.
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/ClipData.h"
#include "tests/engine/AudioAnalysis.h"
#include "tests/support/AudioTone.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AudioClip;
using engine::AudioDataLoadState;
using engine::AudioMixer;
using promenade::testing::Tone;
using promenade::testing::ToneSamples;
using promenade::testing::WriteSoundFile;
using promenade::testing::WriteTone;

// The length above which a clip is streamed. No length exceeds infinity, so the clip is decoded
// whole; with a limit of 0 a clip of any length is streamed.
constexpr double kWhole = std::numeric_limits<double>::infinity();
constexpr double kStreamed = 0;

class AudioDecodeTest : public ::testing::Test {
 protected:
  // Plays the clip from `seconds` on through a mixer of its own and returns
  // the left channel of `frames` mixed frames.
  std::vector<float> Mix(const AudioClip& clip, double streamAbove, int frames, double seconds = 0) {
    // A fresh voice for each call, so no position or state carries over from an earlier mix. The
    // clip is set first because the seek and the start refer to it.
    auto voice = std::make_shared<engine::AudioVoice>();
    voice->SetClip(clip.data());
    voice->Seek(seconds);
    voice->Play();
    // An empty string means the start succeeded; otherwise it holds the error text, which the
    // failed check then prints.
    EXPECT_EQ(voice->Start(decoder, streamAbove), "");
    mixer.Add(voice);
    std::vector<float> stereo(static_cast<std::size_t>(frames) * AudioMixer::kChannels);
    mixer.Mix(stereo.data(), frames, true);
    // The mixer is shared by the whole test, so a voice left in it would be heard in the next mix.
    mixer.Remove(*voice);
    return promenade::testing::Channel(stereo, 0);
  }
  std::vector<float> MixToEnd(const AudioClip& clip, double streamAbove = kWhole) {
    // Adds 4800 frames beyond the clip's length, which leaves room for an encoder's padding and
    // lets a test check the silence after the end.
    return Mix(clip, streamAbove, static_cast<int>(clip.length() * AudioMixer::kOutputRate) + 4800);
  }

  // Declared before the mixer, which is constructed with it; members are destroyed in reverse
  // order, so the decoder also outlasts the mixer.
  engine::AudioDecoder decoder;
  AudioMixer mixer{decoder};
  promenade::testing::TempDir dir;
};

// One container and codec, given as libsndfile format flags, with the sample rate to write and how
// far the length may be off.
struct FormatCase {
  const char* file;
  int format;
  int frequency;
  double lengthTolerance;  // lossy encoders may pad the end
};

TEST_F(AudioDecodeTest, EveryTourFormatKnowsItsLengthFromTheHeaderAndPlaysItsTone) {
  const FormatCase cases[] = {
      {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1e-6},
      {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 1e-6},
      {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 0.05},
      {"tone.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 0.05},
      {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 0.05},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.file);
    // Stereo in each case, at rates that partly differ from one another, so the resampling to the
    // output rate is tested along with the decoding.
    const Tone tone{.hz = 440, .seconds = 1.5f, .frequency = c.frequency, .amplitude = 0.5f, .channels = 2};
    WriteTone(dir / c.file, tone, c.format);
    AudioClip clip(dir / c.file);
    EXPECT_EQ(clip.name(), "tone");
    EXPECT_NEAR(clip.length(), 1.5, c.lengthTolerance);
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_EQ(clip.frequency(), c.frequency);
    EXPECT_EQ(clip.loadState(), AudioDataLoadState::Unloaded) << "made from the header only";

    // The silence at both ends is cut away before measuring, so padding and the extra frames do
    // not count towards the duration or weaken the level.
    const auto audible = promenade::testing::Audible(MixToEnd(clip));
    EXPECT_EQ(clip.loadState(), AudioDataLoadState::Loaded);
    EXPECT_NEAR(audible.size() / double(AudioMixer::kOutputRate), 1.5, 0.05);
    // Playing at the wrong rate would shift the pitch: 22050 Hz data taken for 44100 Hz would
    // sound at 880 instead of 440.
    EXPECT_NEAR(promenade::testing::Pitch(audible, AudioMixer::kOutputRate), 440, 1.0);
    // A sine's RMS level is its amplitude divided by the square root of two, so 0.5 gives about
    // 0.354.
    EXPECT_NEAR(promenade::testing::Rms(audible), 0.5 / std::sqrt(2.0), 0.02);
  }
}

// At the output rate each mixed frame is a decoded frame, so the output must
// equal the file across every chunk boundary, whole or streamed (which keeps
// only a few chunks and decodes the rest as playback reaches them).
TEST_F(AudioDecodeTest, WholeAndStreamedDecodesPlayEveryFrameInOrderAndSeekToTheFrame) {
  // Six full chunks and a part of a seventh, so the run crosses several boundaries and ends inside
  // a chunk.
  const std::int64_t frames = engine::ClipData::kChunkFrames * 6 + 123;
  std::vector<float> samples(static_cast<std::size_t>(frames));
  // A ramp from -0.5 to 0.499 that repeats after 1000 frames, so a lost, doubled or swapped frame
  // shows up as a wrong value. It is stored as float, which makes exact comparison possible.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 1000) / 1000.0f - 0.5f;
  WriteSoundFile(dir / "ramp.wav", samples, 1, AudioMixer::kOutputRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT);

  for (double streamAbove : {kWhole, kStreamed}) {
    SCOPED_TRACE(streamAbove == kWhole ? "whole" : "streamed");
    // A new clip for each mode, because one that was already decoded whole would hide the streamed
    // path.
    AudioClip clip(dir / "ramp.wav");
    const auto out = MixToEnd(clip, streamAbove);
    ASSERT_GE(out.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(out[i], samples[i]) << "frame " << i;
    for (std::size_t i = samples.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "after the end, frame " << i;

    // Lies 77 frames into a chunk, so landing on the chunk's start would be noticed.
    const std::int64_t seekFrame = engine::ClipData::kChunkFrames * 4 + 77;
    // From the seek point 2 chunks and 46 frames remain. The 5000 frames asked for must fit into
    // that, as the loop below reads the expected samples without a check for the end.
    const auto fromSeek = Mix(clip, streamAbove, 5000, double(seekFrame) / AudioMixer::kOutputRate);
    for (std::size_t i = 0; i < fromSeek.size(); ++i)
      ASSERT_EQ(fromSeek[i], samples[static_cast<std::size_t>(seekFrame) + i]) << "frame " << i << " after the seek";
  }
}

TEST_F(AudioDecodeTest, UnloadingFreesAFileClipWhichDecodesAgainWhenPlayed) {
  WriteTone(dir / "tone.flac", Tone{.seconds = 0.5f}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
  AudioClip clip(dir / "tone.flac");
  const auto first = MixToEnd(clip);
  clip.UnloadAudioData();
  EXPECT_EQ(clip.loadState(), AudioDataLoadState::Unloaded);
  // Exact equality with the first run: the clip is decoded anew from its file and nothing of the
  // old position or data remains.
  EXPECT_EQ(MixToEnd(clip), first);

  const auto memory = promenade::testing::ToneClip(Tone{.seconds = 0.5f});
  memory->UnloadAudioData();
  EXPECT_EQ(memory->loadState(), AudioDataLoadState::Loaded) << "samples made in memory have no file to come back from";
}

TEST_F(AudioDecodeTest, AFileThatIsNotAudioIsRefusedWithItsPath) {
  std::ofstream(dir / "notes.txt") << "not a sound";
  // One path has no file and the other has a file without sound. Both must fail in the
  // constructor, where the header is read.
  for (const auto& path : {dir / "missing.wav", dir / "notes.txt"}) {
    try {
      AudioClip clip(path);
      ADD_FAILURE() << "opened " << path;
    } catch (const std::runtime_error& error) {
      // A search from the back that starts at position 0 can match only at the very beginning, so
      // this tests for a prefix. The reason after the colon is left open.
      EXPECT_EQ(std::string(error.what()).rfind("AudioClip : Cannot open \"" + path.string() + "\": ", 0), 0u)
          << error.what();
    }
  }
}

// The header was read when the tour loaded; by the time it plays the file
// may be cut short or replaced. Neither may read past the decoded samples.
TEST_F(AudioDecodeTest, AFileChangedAfterItsHeaderWasReadPlaysWhatIsThereOrFails) {
  WriteTone(dir / "cut.wav", Tone{.seconds = 1}, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  AudioClip cut(dir / "cut.wav");
  // The header still announces one second, but only 24000 samples of two bytes each are left
  // behind it.
  std::filesystem::resize_file(dir / "cut.wav", 44 + 2 * 24000);  // header + half a second
  const auto audible = promenade::testing::Audible(MixToEnd(cut));
  EXPECT_NEAR(audible.size() / double(AudioMixer::kOutputRate), 0.5, 0.01);
  // Holds after the mix above, since decoding is what discovers the shorter end.
  EXPECT_NEAR(cut.length(), 0.5, 0.01) << "the length follows the data found";

  WriteTone(dir / "swap.wav", Tone{.seconds = 1, .channels = 1}, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  AudioClip swapped(dir / "swap.wav");
  // Same path and duration but two channels instead of one, so the clip's stored header no longer
  // describes the file.
  WriteTone(dir / "swap.wav", Tone{.seconds = 1, .channels = 2}, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  auto voice = std::make_shared<engine::AudioVoice>();
  voice->SetClip(swapped.data());
  voice->Play();
  // Start reports the mismatch as text instead of throwing. The clip is then marked as failed and
  // the voice does not count as playing.
  EXPECT_EQ(voice->Start(decoder, kWhole),
            "AudioClip : Cannot decode \"" + (dir / "swap.wav").string() + "\": the file changed since it was opened");
  EXPECT_EQ(swapped.loadState(), AudioDataLoadState::Failed);
  EXPECT_FALSE(voice->isPlaying());
}

TEST(AudioClipTest, SamplesInMemoryAreCheckedAndReadyAtOnce) {
  // 88200 values in two channels are 44100 frames, which at 22050 per second last 2 seconds. The
  // sample count checked below is counted per channel, not over both.
  AudioClip clip("beep", std::vector<float>(44100 * 2), 2, 22050);
  EXPECT_EQ(clip.name(), "beep");
  EXPECT_FLOAT_EQ(clip.length(), 2.0f);
  EXPECT_EQ(clip.samples(), 44100);
  EXPECT_EQ(clip.loadState(), AudioDataLoadState::Loaded);
  EXPECT_TRUE(clip.file().empty());

  struct Bad {
    std::size_t samples;
    int channels;
    int frequency;
    const char* message;
  };
  // Each case breaks a single rule, so the message shows which check caught it. In the last one,
  // 11 values in two channels would leave half a frame.
  const Bad cases[] = {
      {10, 0, 48000, "AudioClip : channels must be at least 1"},
      {10, 1, 0, "AudioClip : frequency must be at least 1"},
      {11, 2, 48000, "AudioClip : sample count must be a multiple of the channel count"},
  };
  for (const Bad& c : cases) {
    try {
      AudioClip bad("bad", std::vector<float>(c.samples), c.channels, c.frequency);
      ADD_FAILURE() << c.message;
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
