/*
 * Playback is a small state machine guarded by _mutex: control calls change the state and
 * position, Start turns Starting into Playing once the samples are there, and Render mixes while
 * the state is Playing. Render walks the clip at a fractional position and gets samples through
 * FrameAt and ChunkAt, which hold references to two chunks so the clip can drop its own. The voice
 * lock is taken before the clip's lock, as in StopIfFailed and Render.
 */
#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipData.h"

namespace engine {

// Rewinding here also drops the cached chunks. They are matched by index alone, so chunks kept
// from the old clip would be played as the new one's.
void AudioVoice::SetClip(std::shared_ptr<ClipData> data) {
  std::lock_guard lock(_mutex);
  _data = std::move(data);
  _state = State::Stopped;
  Rewind();
}

bool AudioVoice::hasClip() const {
  std::lock_guard lock(_mutex);
  return _data != nullptr;
}

// A voice that is already Starting or Playing is left alone, so a second call does not restart it.
void AudioVoice::Play() {
  std::lock_guard lock(_mutex);
  if (_data && (_state == State::Stopped || _state == State::Paused)) _state = State::Starting;
}

void AudioVoice::Pause() {
  std::lock_guard lock(_mutex);
  if (_state == State::Playing || _state == State::Starting) _state = State::Paused;
}

void AudioVoice::Stop() {
  std::lock_guard lock(_mutex);
  _state = State::Stopped;
  Rewind();
}

AudioVoice::State AudioVoice::state() const {
  std::lock_guard lock(_mutex);
  return _state;
}

bool AudioVoice::isPlaying() const {
  std::lock_guard lock(_mutex);
  return _state == State::Starting || _state == State::Playing;
}

double AudioVoice::time() const {
  std::lock_guard lock(_mutex);
  return _data ? _position / _data->rate() : 0.0;
}

// The end itself is a valid position: the next Render there stops the voice, or wraps it when
// looping. At 44100 Hz, 1.5 seconds becomes frame 66150.
void AudioVoice::Seek(double seconds) {
  std::lock_guard lock(_mutex);
  if (!_data) return;
  // NaN would make the position (and the frame index cast from it) meaningless.
  if (std::isnan(seconds)) seconds = 0;
  _position = std::clamp(seconds * _data->rate(), 0.0, static_cast<double>(_data->frames()));
}

void AudioVoice::SetVolume(float volume) {
  std::lock_guard lock(_mutex);
  _volume = volume;
}

void AudioVoice::SetLoop(bool loop) {
  std::lock_guard lock(_mutex);
  _loop = loop;
}

// The caller holds _mutex.
void AudioVoice::Rewind() {
  _position = 0;
  _chunks = {};
}

std::string AudioVoice::Start(AudioDecoder& decoder, double streamAboveSeconds) {
  std::shared_ptr<ClipData> data;
  double position = 0;
  {
    std::lock_guard lock(_mutex);
    if (_state != State::Starting) return {};
    data = _data;
    position = _position;
  }
  // Waited for outside the lock: the audio callback keeps mixing other voices.
  data->Load(decoder, streamAboveSeconds);
  data->WaitPlayable(static_cast<std::int64_t>(position), decoder);
  std::lock_guard lock(_mutex);
  // While the lock was free the voice may have been paused, stopped or given another clip, and
  // that later call wins. The empty result then means only that there is no error to report.
  if (_state != State::Starting || _data != data) return {};
  if (data->loadState() == AudioDataLoadState::Failed) {
    _state = State::Stopped;
    Rewind();
    return data->error();
  }
  _state = State::Playing;
  return {};
}

std::string AudioVoice::StopIfFailed() {
  std::lock_guard lock(_mutex);
  // A Playing voice has a clip, since Play requires one and SetClip stops the voice, so _data
  // needs no null check.
  if (_state != State::Playing || _data->loadState() != AudioDataLoadState::Failed) return {};
  _state = State::Stopped;
  Rewind();
  return _data->error();
}

void AudioVoice::Render(float* stereo, int frames, int outputRate, const Fetch& fetch) {
  std::lock_guard lock(_mutex);
  if (_state != State::Playing) return;
  // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output advances 0.5 each time.
  const double step = static_cast<double>(_data->rate()) / outputRate;
  for (int f = 0; f < frames; ++f) {
    // Read again for each frame because the decoder can move the end closer while the voice plays.
    const std::int64_t end = _data->frames();
    if (_position >= static_cast<double>(end)) {
      // An empty clip stops even when looping, as fmod by zero would turn the position into NaN.
      if (!_loop || end == 0) {
        _state = State::Stopped;
        Rewind();
        return;
      }
      // Keeps the overshoot so the loop has no timing jump: position 100000.5 in a clip of 100000
      // frames goes on from 0.5.
      _position = std::fmod(_position, static_cast<double>(end));
    }
    // Linear interpolation between the two frames around the position.
    const auto frame = static_cast<std::int64_t>(_position);
    const std::int64_t next = frame + 1 < end ? frame + 1 : (_loop ? 0 : frame);
    Stereo a, b;
    if (!FrameAt(frame, a, fetch) || !FrameAt(next, b, fetch)) return;  // not decoded yet: hold the position
    const auto t = static_cast<float>(_position - static_cast<double>(frame));
    stereo[2 * f] += (a.left + (b.left - a.left) * t) * _volume;
    stereo[2 * f + 1] += (a.right + (b.right - a.right) * t) * _volume;
    _position += step;
  }
}

// Frame 40000 lies in chunk 1 at offset 7232. An offset past the chunk's frames means that the
// file ended early, and counts as not available.
bool AudioVoice::FrameAt(std::int64_t frame, Stereo& out, const Fetch& fetch) {
  const AudioChunk* chunk = ChunkAt(frame / ClipData::kChunkFrames, fetch);
  const std::int64_t offset = frame % ClipData::kChunkFrames;
  if (!chunk || offset >= chunk->frames) return false;
  const int channels = _data->channels();
  const float* samples = chunk->samples.data() + offset * channels;
  if (channels == 1) {
    out = {samples[0], samples[0]};
  } else if (channels == 2) {
    out = {samples[0], samples[1]};
  } else {
    // Channel orders beyond stereo differ between formats; a fold-down to the
    // centre is right for all of them.
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += samples[c];
    out = {sum / channels, sum / channels};
  }
  return true;
}

const AudioChunk* AudioVoice::ChunkAt(std::int64_t index, const Fetch& fetch) {
  for (std::size_t i = 0; i < _chunks.size(); ++i)
    if (_chunks[i].chunk && _chunks[i].index == index) {
      // Marks this entry as the one to keep. At frame 32767 the neighbour is in chunk 1, and
      // loading it must replace the other entry, not chunk 0.
      _lastUsed = i;
      return _chunks[i].chunk.get();
    }
  auto chunk = fetch.wait ? _data->WaitChunk(index, fetch.decoder) : _data->Chunk(index, fetch.decoder);
  if (!chunk) return nullptr;
  // Ask for the chunk after this one now, so a streamed clip has it in time.
  const bool atLast = (index + 1) * ClipData::kChunkFrames >= _data->frames();
  // These calls are made for the request they queue; their result is dropped. A looping clip asks
  // for chunk 0 while in its last chunk, unless that is the same chunk.
  if (!atLast) {
    _data->Chunk(index + 1, fetch.decoder);
  } else if (_loop && index != 0) {
    _data->Chunk(0, fetch.decoder);
  }
  _lastUsed = 1 - _lastUsed;
  _chunks[_lastUsed] = {index, std::move(chunk)};
  return _chunks[_lastUsed].chunk.get();
}

}  // namespace engine
