#pragma once
// The platform's half of the video player: one opened clip, its pictures in
// textures and its sound. The desktop decodes with FFmpeg on a worker and
// plays the sound through the World's mixer (VideoStream.cpp); the browser
// lets its own video element do both (VideoStream.web.cpp), which keeps
// FFmpeg out of the wasm: the web build plays what the browser plays (MP4
// with H.264 and AAC everywhere, WebM in Chromium, Firefox and recent Safari,
// Ogg Theora in Firefox only), on the element's own clock, so its pictures do
// not follow a scenario's frame time.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/video/VideoFile.h"

namespace engine {

class GameObject;
class Material;
class Texture;

class VideoStream {
 public:
  // Opens the file and starts decoding its first picture. Throws VideoError.
  // The sound plays on an audio source of `owner`.
  VideoStream(GameObject& owner, const std::filesystem::path& file);
  ~VideoStream();
  VideoStream(const VideoStream&) = delete;
  VideoStream& operator=(const VideoStream&) = delete;

  const VideoInfo& info() const;
  // Why the clip plays without sound, or empty when it has sound.
  const std::string& silenceReason() const;

  void Play();
  void Pause();
  void Seek(double seconds);
  void SetVolume(float volume);
  // The sound's position while it plays: the clock the pictures follow.
  std::optional<double> soundTime() const;

  // Brings the textures to the picture of `time`; with `wait`, to exactly
  // that picture. False once no picture is left and the last one is over.
  bool ShowPicture(double time, bool wait);
  // A picture has been shown since the stream opened.
  bool hasPicture() const;
  // Why the clip stopped playing part way (damaged data; on the web, what
  // the browser's video element reports once it has tried), or empty.
  std::string failure() const;

  // What a video image draws with (none: the UI's own shader), and the
  // texture it hands the material as "_MainTex".
  Material* material();
  Texture* mainTexture();

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
