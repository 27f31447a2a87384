#pragma once
// Plays a video clip into textures that a video image shows, with its sound
// through the World's mixer. Setting a clip opens it and shows its first
// picture as a poster; Play runs it from where it stands, Pause holds it,
// Stop rewinds to the poster. While the sound plays its time is the clock,
// otherwise the World's frame time; either way pictures follow frame time in
// scenarios. At the end the player stops on the last picture and runs
// _onEnded, or starts over when it loops. A clip that cannot be opened is
// reported, runs _onError, and leaves the player empty.
//
// Responses drive it: "Open" takes the clip to show (a content variable's
// AttachedVideo, read when the response runs), "Play" the clip to play, "Resume", "Pause",
// "TogglePause", "Stop", "Seek" (seconds), "SeekFraction" (0 to 1), "Close".
#include <memory>
#include <string>

#include "engine/assets/VideoClip.h"
#include "engine/core/Ref.h"
#include "engine/events/Response.h"
#include "engine/scene/Component.h"

namespace engine {

class Material;
class Texture;
class VideoStream;

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  const Ref<VideoClip>& clip() const { return _clip; }
  // Opens the clip (none closes the one open) and shows its first picture.
  void SetClip(Ref<VideoClip> clip);
  // Lets go of the clip open.
  void Close();
  // Opens the clip unless it is the one open, then plays from where it stands.
  void Play(Ref<VideoClip> clip);
  // Plays the clip open: from where it stands, or from the start after the end.
  void Resume();
  void Pause();
  void TogglePause();
  void Stop();
  // Clamped to the clip.
  void Seek(float seconds);
  void SeekFraction(float fraction);

  bool isPlaying() const { return _playing; }
  // A clip is open.
  bool isPrepared() const { return _stream != nullptr; }
  float time() const { return static_cast<float>(_time); }
  // Seconds; 0 without a clip.
  float length() const;
  int width() const;
  int height() const;
  // Why the last clip could not be opened.
  const std::string& error() const { return _error; }

  bool loop = false;
  float volume() const { return _volume; }
  void SetVolume(float volume);

  // For the video image: what it draws with (none until a picture is shown,
  // and on the web, where the UI's own shader draws the element's picture).
  Material* material() const;
  Texture* texture() const;

  Response<> _onEnded;
  Response<> _onError;

 protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Open();
  void Fail(const std::string& message);
  void Advance();
  void ReachEnd();

  Ref<VideoClip> _clip;
  std::unique_ptr<VideoStream> _stream;
  double _time = 0;
  bool _playing = false;
  bool _atEnd = false;
  bool _shownSinceSeek = false;
  float _volume = 1;
  std::string _error;
};

}  // namespace engine
