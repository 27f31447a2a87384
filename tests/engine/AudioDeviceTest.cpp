// Sound really comes out of the device: SDL's disk driver writes what the
// mixer gives it to a file, where the tone's level and pitch are measured.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "tests/engine/AudioAnalysis.h"
#include "tests/support/AudioTone.h"
#include "tests/support/TempDir.h"

namespace {

using promenade::testing::Tone;

// Sets environment variables for the test's length.
class ScopedEnvironment {
 public:
  // Remembers the present value before overwriting it, so the destructor can put it back. The name
  // is kept as a bare pointer, not copied, so it must outlive this object; the string literals
  // passed here do.
  void Set(const char* name, const std::string& value) {
    const char* old = getenv(name);
    _saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    // Undoes the changes newest first. If one name was set twice, say from x to y to z, y is put
    // back and then x, so the value from before the first Set is the one that stays.
    for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
      if (it->second) {
        setenv(it->first, it->second->c_str(), 1);
      } else {
        // A variable that did not exist before is removed, which is not the same as leaving it
        // empty.
        unsetenv(it->first);
      }
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> _saved;
};

// Reads the whole file as raw floats in the machine's own byte order. Bytes that do not fill a
// float at the end are dropped, so 10 bytes give 2 samples, and a file that cannot be opened gives
// none.
std::vector<float> ReadFloats(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

TEST(AudioDeviceTest, ATonePlayedThroughTheMixerIsWrittenByTheDiskDriver) {
  promenade::testing::TempDir dir;
  ScopedEnvironment environment;
  environment.Set("SDL_AUDIODRIVER", "disk");
  environment.Set("SDL_DISKAUDIOFILE", (dir / "out.raw").string());
  {
    // The world lives only in this block, so it is gone, and its audio with it, before the file is
    // read back below.
    engine::World world;
    world.State<engine::AudioSettings>().output = engine::AudioOutput::Device;
    auto& clip = world.Own(promenade::testing::ToneClip(Tone{.hz = 440, .seconds = 0.5f, .amplitude = 0.5f}));
    auto& source = world.CreateGameObject("Speaker").AddComponent<engine::AudioSource>();
    source.SetClip(clip);
    source.SetVolume(0.8f);
    source.Play();
    world.Step(1.0f / 60);
    ASSERT_EQ(engine::AudioSystem::Of(world).output(), engine::AudioOutput::Device);
    EXPECT_EQ(engine::AudioSystem::Of(world).driver(), "disk");
    // The device plays in real time; its clock, not the frames, ends the clip.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Each pass sleeps 10 ms but steps the world by about 16.7 ms, so the frames run on a
    // different clock from the device. The deadline keeps a stuck device from hanging the test.
    while (source.isPlaying() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      world.Step(1.0f / 60);
    }
    ASSERT_FALSE(source.isPlaying()) << "the device never finished the clip";
    EXPECT_EQ(source.time(), 0);
  }
  const auto written = ReadFloats(dir / "out.raw");
  for (int channel : {0, 1}) {
    SCOPED_TRACE(channel == 0 ? "left" : "right");
    const auto audible = promenade::testing::Audible(promenade::testing::Channel(written, channel));
    EXPECT_NEAR(audible.size() / double(engine::AudioMixer::kOutputRate), 0.5, 0.01);
    // A sine's RMS is its peak divided by the square root of 2: volume 0.8 times amplitude 0.5
    // gives a peak of 0.4 and an RMS of about 0.283.
    EXPECT_NEAR(promenade::testing::Rms(audible), 0.8 * 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(promenade::testing::Pitch(audible, engine::AudioMixer::kOutputRate), 440, 1.0);
  }
}

}  // namespace
