/*
 * Ties a World's audio sources to one mixer and one output. Each frame the hook lets the sources
 * prepare their voices and then, with the silent output, mixes the frames that the frame time
 * covers; with a device, the device's callback pulls them instead. The output is chosen at the
 * first call of output() and kept from then on.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kOutputVariable = "PROMENADE_AUDIO_OUTPUT";
constexpr int kSilentBlockFrames = 4096;

// The match is exact: "Silent" with a capital logs the warning and counts as auto.
AudioOutput FromEnvironment() {
  const char* value = std::getenv(kOutputVariable);
  if (!value) return AudioOutput::Auto;
  const std::string_view word(value);
  if (word == "device") return AudioOutput::Device;
  if (word == "silent") return AudioOutput::Silent;
  if (!word.empty() && word != "auto")
    LogWarning(std::string("Audio : ") + kOutputVariable + " should be auto, device or silent, not \"" + value + "\"");
  return AudioOutput::Auto;
}
}  // namespace

AudioSystem::AudioSystem(World& world)
    : _world(world), _hook(world.AddFrameHook(FramePhase::Async, [this] { OnFrame(); })) {}

// The hook captures this object, so it must not outlive it.
AudioSystem::~AudioSystem() { _world.RemoveFrameHook(_hook); }

AudioSystem& AudioSystem::Of(World& world) { return world.State<AudioSystem>(); }

const AudioSettings& AudioSystem::settings() const { return _world.State<AudioSettings>(); }

AudioOutput AudioSystem::output() {
  // Later changes to the output setting have no effect once this is filled. The environment is
  // read only when the setting is Auto.
  if (!_output) {
    AudioOutput choice = settings().output;
    if (choice == AudioOutput::Auto) choice = FromEnvironment();
    _output = Open(choice);
  }
  return *_output;
}

std::string AudioSystem::driver() const { return _device ? _device->driver() : std::string(); }

AudioOutput AudioSystem::Open(AudioOutput choice) {
  if (choice == AudioOutput::Silent) return AudioOutput::Silent;
  // Auto can still arrive here; it tries the device just as Device does, and differs only in how a
  // failure is logged.
  try {
    _device = std::make_unique<AudioDevice>(_mixer);
    return AudioOutput::Device;
  } catch (const std::runtime_error& error) {
    // Asked for by name, a missing device is an error; found missing, it is how headless machines are.
    const std::string message = std::string("Audio : ") + error.what() + "; playing to the silent sink";
    if (choice == AudioOutput::Device) {
      LogError(message);
    } else {
      Log(message);
    }
    return AudioOutput::Silent;
  }
}

void AudioSystem::Register(AudioSource& source, std::shared_ptr<AudioVoice> voice) {
  _sources.emplace_back(&source);
  _mixer.Add(std::move(voice));
}

void AudioSystem::Unregister(AudioSource& source, const AudioVoice& voice) {
  std::erase_if(_sources, [&](const Ref<AudioSource>& s) { return !s || s.get() == &source; });
  _mixer.Remove(voice);
}

void AudioSystem::OnFrame() {
  std::erase_if(_sources, [](const Ref<AudioSource>& s) { return !s; });
  // Loops over a copy, so that a source registering or unregistering meanwhile cannot invalidate
  // the loop.
  for (const Ref<AudioSource>& source : std::vector(_sources))
    if (source) source->PrepareFrame(*this);
  // Until output() has chosen, the optional is empty and compares unequal, so nothing is mixed.
  if (_output == AudioOutput::Silent) PullSilentFrames(std::max(0.0f, _world.deltaTime()));
}

// The frames one frame time covers, mixed and dropped: playback moves exactly
// as far as the frame clock, whatever the machine's speed.
void AudioSystem::PullSilentFrames(double seconds) {
  _silentFramesOwed += seconds * AudioMixer::kOutputRate;
  auto frames = static_cast<std::int64_t>(_silentFramesOwed);
  // Carries the fraction over: 0.01001 seconds are 480.48 frames, so 480 are mixed and 0.48 waits.
  // The third such frame reaches 481.44 and mixes 481.
  _silentFramesOwed -= static_cast<double>(frames);
  _silentBuffer.resize(static_cast<std::size_t>(kSilentBlockFrames * AudioMixer::kChannels));
  while (frames > 0) {
    // 10000 frames go out as blocks of 4096, 4096 and 1808, so the buffer keeps its size after a
    // long frame.
    const int block = static_cast<int>(std::min<std::int64_t>(frames, kSilentBlockFrames));
    _mixer.Mix(_silentBuffer.data(), block, true);
    frames -= block;
  }
}

}  // namespace engine
