// The browser's sound device: a Web Audio context whose script processor pulls
// stereo frames from the mixer. Browsers start a context suspended until the
// visitor touches the page, so the first tap, click or key resumes it.
#include "engine/audio/AudioDevice.h"

#include <emscripten/emscripten.h>

#include <stdexcept>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

constexpr int kCallbackFrames = 2048;
std::vector<float> pulled;

// clang-format off
EM_JS(int, promenade_audio_open, (void* mixer, int rate, int frames, float* buffer), {
  const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
  if (!Context) return 0;
  const context = new Context({sampleRate: rate});
  const node = context.createScriptProcessor(frames, 0, 2);
  node.onaudioprocess = (event) => {
    Module._promenade_audio_pull(mixer, buffer, frames);
    const samples = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + frames * 2);
    const left = event.outputBuffer.getChannelData(0), right = event.outputBuffer.getChannelData(1);
    let loudest = 0;
    for (let i = 0; i < frames; ++i) {
      left[i] = samples[2 * i];
      right[i] = samples[2 * i + 1];
      loudest = Math.max(loudest, Math.abs(left[i]), Math.abs(right[i]));
    }
    Module.promenadeAudio.peak = Math.max(Module.promenadeAudio.peak, loudest);  // what has played, for the tests
  };
  node.connect(context.destination);
  const resume = () => { if (context.state !== "running") context.resume(); };
  for (const type of ["pointerdown", "touchend", "keydown"]) document.addEventListener(type, resume, {capture: true});
  Module.promenadeAudio = {context, node, resume, peak: 0};
  resume();
  return 1;
});
EM_JS(void, promenade_audio_close, (), {
  const audio = Module.promenadeAudio;
  if (!audio) return;
  audio.node.disconnect();
  audio.node.onaudioprocess = null;
  for (const type of ["pointerdown", "touchend", "keydown"]) document.removeEventListener(type, audio.resume, {capture: true});
  audio.context.close();
  Module.promenadeAudio = null;
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void promenade_audio_pull(void* mixer, float* buffer, int frames) {
  static_cast<engine::AudioMixer*>(mixer)->Mix(buffer, frames, false);
}

namespace engine {

AudioDevice::AudioDevice(AudioMixer& mixer) {
  pulled.assign(static_cast<std::size_t>(kCallbackFrames * AudioMixer::kChannels), 0.0f);
  if (!promenade_audio_open(&mixer, AudioMixer::kOutputRate, kCallbackFrames, pulled.data()))
    throw std::runtime_error("no sound device opened: the browser has no Web Audio");
  _device = 1;
  _driver = "webaudio";
}

AudioDevice::~AudioDevice() { promenade_audio_close(); }

}  // namespace engine
