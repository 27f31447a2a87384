#pragma once
// The playback state of one audio source, shared between the main thread and
// the mixer (the audio callback, or the frame hook when the output is the
// silent sink). Positions are in frames of the clip, so time and seeks stay
// exact whatever the output rate.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class AudioDecoder;
class ClipData;
struct AudioChunk;

class AudioVoice {
 public:
  enum class State {
    Stopped,
    Starting,  // asked to play; the next frame starts it once its samples are decoded
    Playing,
    Paused,
  };

  // Where the mixer gets samples it does not hold: waiting for the decoder
  // (the silent sink, on the main thread) or not (the audio callback).
  struct Fetch {
    AudioDecoder& decoder;
    bool wait;
  };

  // Main thread.
  void SetClip(std::shared_ptr<ClipData> data);  // stops and rewinds
  bool hasClip() const;
  void Play();   // from where it stands: resumes after Pause
  void Pause();
  void Stop();   // rewinds
  State state() const;
  bool isPlaying() const;
  double time() const;
  void Seek(double seconds);
  void SetVolume(float volume);
  void SetLoop(bool loop);

  // Frame hook: a Starting voice waits for its samples and begins to play.
  // Returns the decode error that stopped it instead, if any.
  std::string Start(AudioDecoder& decoder, double streamAboveSeconds);
  // Frame hook: stops a voice whose clip failed to decode; returns the error.
  std::string StopIfFailed();

  // Mixer: adds `frames` stereo frames at `outputRate` into `stereo`.
  void Render(float* stereo, int frames, int outputRate, const Fetch& fetch);

 private:
  struct Stereo {
    float left = 0;
    float right = 0;
  };
  struct CachedChunk {
    std::int64_t index = -1;
    std::shared_ptr<const AudioChunk> chunk;
  };

  void Rewind();
  bool FrameAt(std::int64_t frame, Stereo& out, const Fetch& fetch);
  const AudioChunk* ChunkAt(std::int64_t index, const Fetch& fetch);

  mutable std::mutex _mutex;
  std::shared_ptr<ClipData> _data;
  State _state = State::Stopped;
  double _position = 0;  // frames of the clip
  float _volume = 1;
  bool _loop = false;
  std::array<CachedChunk, 2> _chunks;  // the chunks under the two frames being interpolated
  std::size_t _lastUsed = 0;
};

}  // namespace engine
