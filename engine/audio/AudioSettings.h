#pragma once
// The World's audio settings, read when the World first plays a sound:
// world.State<engine::AudioSettings>().output = engine::AudioOutput::Silent;
namespace engine {

enum class AudioOutput {
  Auto,    // PROMENADE_AUDIO_OUTPUT (auto, device or silent) if set, else the device if one opens, else silent
  Device,  // the sound device through SDL audio; silent, with an error logged, if none opens
  Silent,  // no device: playback follows the World's frame time, for tests and headless runs
};

struct AudioSettings {
  AudioOutput output = AudioOutput::Auto;
  // File clips longer than this stream in chunks instead of being decoded whole.
  double streamAboveSeconds = 30;
};

}  // namespace engine
