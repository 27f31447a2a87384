/*
 * Keeps a clip's clock and play state, and asks a VideoStream for the picture of that time.
 * SetClip closes the old clip and opens the new one with its poster; Resume and Pause switch
 * _playing, and Advance moves the clock from Update. A null _stream means no open clip, and the
 * other methods test for it.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/video/VideoSettings.h"
#include "engine/video/VideoStream.h"

using engine::VideoPlayer;
// "Open" is bound to SetClip: the private Open takes no clip and expects _clip to be set.
REFLECT_CLASS(VideoPlayer, engine::Component)
    .property("clip", &VideoPlayer::clip, &VideoPlayer::SetClip)
    .field("loop", &VideoPlayer::loop)
    .property("volume", &VideoPlayer::volume, &VideoPlayer::SetVolume)
    .field("_onEnded", &VideoPlayer::_onEnded)
    .field("_onError", &VideoPlayer::_onError)
    .getter("isPlaying", &VideoPlayer::isPlaying)
    .getter("isPrepared", &VideoPlayer::isPrepared)
    .getter("time", &VideoPlayer::time)
    .getter("length", &VideoPlayer::length)
    .method("Open", &VideoPlayer::SetClip)
    .method("Play", &VideoPlayer::Play)
    .method("Resume", &VideoPlayer::Resume)
    .method("Pause", &VideoPlayer::Pause)
    .method("TogglePause", &VideoPlayer::TogglePause)
    .method("Stop", &VideoPlayer::Stop)
    .method("Seek", &VideoPlayer::Seek)
    .method("SeekFraction", &VideoPlayer::SeekFraction)
    .method("Close", &VideoPlayer::Close);

namespace engine {

// Defined here because the header only declares VideoStream, and deleting it needs the full type.
VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

// Taken by value, so a caller may pass clip() itself although Close empties _clip.
void VideoPlayer::SetClip(Ref<VideoClip> clip) {
  Close();
  _clip = std::move(clip);
  if (_clip) Open();
}

void VideoPlayer::Play(Ref<VideoClip> clip) {
  if (!clip) {
    Close();
    return Fail("VideoPlayer : No video to play on \"" + gameObject().name() + "\"");
  }
  // A failed open keeps _clip but has no stream, so playing the same clip again retries it.
  if (clip != _clip || !_stream) SetClip(std::move(clip));
  Resume();
}

void VideoPlayer::Resume() {
  if (!_stream || _playing) return;
  if (_atEnd) Seek(0);
  _playing = true;
  _stream->Play();
}

void VideoPlayer::Pause() {
  // _playing is true only while _stream exists, as Close and Fail clear both; hence no null test.
  if (!_playing) return;
  _playing = false;
  _stream->Pause();
}

void VideoPlayer::TogglePause() { _playing ? Pause() : Resume(); }

void VideoPlayer::Stop() {
  Pause();
  if (_stream) Seek(0);
}

void VideoPlayer::Seek(float seconds) {
  if (!_stream) return;
  const double length = _stream->info().duration;
  // In a 10 second clip, 15 becomes 10 and -2 becomes 0.
  _time = std::clamp(static_cast<double>(seconds), 0.0, length > 0 ? length : static_cast<double>(seconds));
  _atEnd = false;
  _shownSinceSeek = false;
  _stream->Seek(_time);
}

void VideoPlayer::SeekFraction(float fraction) { Seek(std::clamp(fraction, 0.0f, 1.0f) * length()); }

float VideoPlayer::length() const { return _stream ? static_cast<float>(_stream->info().duration) : 0.0f; }
int VideoPlayer::width() const { return _stream ? _stream->info().width : 0; }
int VideoPlayer::height() const { return _stream ? _stream->info().height : 0; }

void VideoPlayer::SetVolume(float volume) {
  // Written so that NaN fails the comparison and becomes 0. The value is kept without a stream,
  // and Open applies it.
  _volume = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
  if (_stream) _stream->SetVolume(_volume);
}

Material* VideoPlayer::material() const { return _stream && _stream->hasPicture() ? _stream->material() : nullptr; }
Texture* VideoPlayer::texture() const { return _stream && _stream->hasPicture() ? _stream->mainTexture() : nullptr; }

void VideoPlayer::Open() {
  _error.clear();
  const std::string cannotOpen = "VideoPlayer : Cannot open \"" + _clip->path() + "\": ";
  if (!std::filesystem::is_regular_file(_clip->file())) return Fail(cannotOpen + "the file is missing");
  try {
    _stream = std::make_unique<VideoStream>(gameObject(), _clip->file());
  } catch (const VideoError& error) {
    return Fail(cannotOpen + error.reason());
  } catch (const std::exception& error) {
    return Fail(cannotOpen + error.what());
  }
  if (!_stream->silenceReason().empty())
    LogWarning("VideoPlayer : \"" + _clip->path() + "\" plays without sound: " + _stream->silenceReason());
  _stream->SetVolume(_volume);
  _time = 0;
  _atEnd = false;
  _shownSinceSeek = false;
  // The poster: the first picture, shown before Play.
  _stream->ShowPicture(0, true);
  _shownSinceSeek = true;
}

void VideoPlayer::Close() {
  _clip = {};
  _stream.reset();
  _playing = false;
  _atEnd = false;
  _time = 0;
}

// The state is settled before _onError runs, so a response that opens another clip is not undone.
void VideoPlayer::Fail(const std::string& message) {
  _error = message;
  LogError(message);
  _stream.reset();
  _playing = false;
  _onError.Invoke();
}

void VideoPlayer::Update() {
  if (_stream) Advance();
}

void VideoPlayer::Advance() {
  const bool exact = world().State<VideoSettings>().exactFrames;
  if (_playing) {
    const std::optional<double> sound = _stream->soundTime();
    // The sound's time replaces the clock rather than adding to it, so the pictures cannot drift
    // from what is heard.
    _time = sound ? *sound : _time + world().deltaTime();
  }
  const double length = _stream->info().duration;
  const bool pastLength = length > 0 && _time >= length;
  // A picture sought while paused comes at once, as the poster does.
  const bool more = _stream->ShowPicture(pastLength ? length : _time, exact || !_shownSinceSeek);
  _shownSinceSeek = true;
  // Tested before the end, so a failure runs _onError and not _onEnded. Fail drops the stream, so
  // nothing may use it after this.
  if (std::string failure = _stream->failure(); !failure.empty())
    return Fail("VideoPlayer : Cannot play \"" + _clip->path() + "\": " + failure);
  // With an unknown length of 0, only running out of pictures ends the clip.
  if (_playing && (pastLength || !more)) ReachEnd();
}

void VideoPlayer::ReachEnd() {
  if (loop) {
    Seek(0);
    _stream->Play();
    return;
  }
  // Flags are set before _onEnded runs, so a response that resumes starts again from 0. The stream
  // is not touched afterwards, since a response may close it.
  _playing = false;
  _atEnd = true;
  _stream->Pause();
  _onEnded.Invoke();
}

void VideoPlayer::OnDisable() { Pause(); }

void VideoPlayer::OnDestroy() { Close(); }

}  // namespace engine
