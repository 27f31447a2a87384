#pragma once
// The platform's half of the video player: one opened clip, its pictures in
// textures and its sound. The desktop decodes with FFmpeg on a worker and
// plays the sound through the World's mixer (VideoStream.cpp); the browser
// lets its own video element do both (VideoStream.web.cpp).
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

  // What a video image draws with, and the texture it hands the material as "_MainTex".
  Material& material();
  Texture* mainTexture();

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
