// The browser's video player: an HTML video element plays the clip, from the
// tour file's bytes in the page's file system (a blob URL, so it plays
// offline), with its own sound and clock; each frame the picture it shows is
// copied into an RGBA texture, which the UI draws as any picture. A clip the browser cannot play is reported
// once its element has tried.
#include "engine/video/VideoStream.h"

#include <emscripten/emscripten.h>

#include "engine/render/Gl.h"
#include "engine/render/GlTexture.h"
#include "engine/render/Texture.h"

namespace {

// clang-format off
EM_JS(int, promenade_video_open, (const char* path, const char* type), {
  const bytes = FS.readFile(UTF8ToString(path));
  const video = document.createElement("video");
  video.playsInline = true;
  video.preload = "auto";
  video.crossOrigin = "anonymous";
  const url = URL.createObjectURL(new Blob([bytes], {type: UTF8ToString(type)}));
  const entry = {video, url, failure: ""};
  video.addEventListener("error", () => {
    entry.failure = video.error && video.error.code === 4 ? "this browser cannot play its format" : "it is damaged";
  });
  video.src = url;
  Module.promenadeVideos = Module.promenadeVideos || [];
  Module.promenadeVideos.push(entry);
  return Module.promenadeVideos.length - 1;
});
EM_JS(void, promenade_video_close, (int handle), {
  const entry = Module.promenadeVideos[handle];
  entry.video.pause();
  entry.video.removeAttribute("src");
  entry.video.load();
  URL.revokeObjectURL(entry.url);
  Module.promenadeVideos[handle] = null;
});
EM_JS(void, promenade_video_command, (int handle, int command, double value), {
  const video = Module.promenadeVideos[handle].video;
  if (command === 0) video.play().catch(() => {});
  if (command === 1) video.pause();
  if (command === 2) video.currentTime = value;
  if (command === 3) video.volume = value;
});
// What the element knows: 0 width, 1 height, 2 duration, 3 current time,
// 4 playing (1) or not, 5 ended, 6 has a picture to show.
EM_JS(double, promenade_video_query, (int handle, int what), {
  const video = Module.promenadeVideos[handle].video;
  switch (what) {
    case 0: return video.videoWidth;
    case 1: return video.videoHeight;
    case 2: return isFinite(video.duration) ? video.duration : 0;
    case 3: return video.currentTime;
    case 4: return video.paused ? 0 : 1;
    case 5: return video.ended ? 1 : 0;
    default: return video.readyState >= 2 ? 1 : 0;
  }
});
EM_JS(int, promenade_video_failure, (int handle, char* out, int size), {
  return stringToUTF8(Module.promenadeVideos[handle].failure, out, size);
});
// Copies the element's picture into the bound 2D texture, bottom row first
// as the engine's textures are, so the UI's own shader draws it.
EM_JS(void, promenade_video_upload, (int handle), {
  GLctx.pixelStorei(GLctx.UNPACK_FLIP_Y_WEBGL, true);
  GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, Module.promenadeVideos[handle].video);
  GLctx.pixelStorei(GLctx.UNPACK_FLIP_Y_WEBGL, false);
});
// clang-format on

const char* MimeType(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".webm") return "video/webm";
  if (extension == ".ogv") return "video/ogg";
  if (extension == ".mov") return "video/quicktime";
  return "video/mp4";
}

// The element's current picture, copied in when the renderer draws it.
class ElementTexture : public engine::Texture {
 public:
  explicit ElementTexture(int handle) : Texture("video"), _handle(handle) {}
  ~ElementTexture() override { engine::gl::DeleteTexture(_gpu); }

  int width() const override { return static_cast<int>(promenade_video_query(_handle, 0)); }
  int height() const override { return static_cast<int>(promenade_video_query(_handle, 1)); }
  bool isLoaded() const override { return promenade_video_query(_handle, 6) > 0; }
  void Release() override { engine::gl::DeleteTexture(_gpu); }
  unsigned glTarget() const override { return GL_TEXTURE_2D; }

  unsigned PrepareForDraw(engine::TextureLoader&) override {
    if (!isLoaded() || !engine::GraphicsDevice::available()) return 0;
    const bool fresh = !_gpu.alive();
    if (fresh) _gpu = engine::gl::CreateTexture(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, _gpu.id);
    promenade_video_upload(_handle);
    ApplySampler(_gpu.id, fresh);
    return _gpu.id;
  }

 private:
  int _handle;
  engine::GpuName _gpu;
};

}  // namespace

namespace engine {

struct VideoStream::Impl {
  Impl(const std::filesystem::path& file) : handle(promenade_video_open(file.c_str(), MimeType(file))), picture(handle) {}
  ~Impl() { promenade_video_close(handle); }

  int handle;
  ElementTexture picture;
  mutable VideoInfo info;
  std::string silence;
};

VideoStream::VideoStream(GameObject&, const std::filesystem::path& file) : _impl(std::make_unique<Impl>(file)) {}

VideoStream::~VideoStream() = default;

const VideoInfo& VideoStream::info() const {
  _impl->info.width = static_cast<int>(promenade_video_query(_impl->handle, 0));
  _impl->info.height = static_cast<int>(promenade_video_query(_impl->handle, 1));
  _impl->info.duration = promenade_video_query(_impl->handle, 2);
  return _impl->info;
}

const std::string& VideoStream::silenceReason() const { return _impl->silence; }

void VideoStream::Play() { promenade_video_command(_impl->handle, 0, 0); }
void VideoStream::Pause() { promenade_video_command(_impl->handle, 1, 0); }
void VideoStream::Seek(double seconds) { promenade_video_command(_impl->handle, 2, seconds); }
void VideoStream::SetVolume(float volume) { promenade_video_command(_impl->handle, 3, volume); }

std::optional<double> VideoStream::soundTime() const {
  if (promenade_video_query(_impl->handle, 4) == 0) return std::nullopt;
  return promenade_video_query(_impl->handle, 3);
}

bool VideoStream::ShowPicture(double, bool) { return promenade_video_query(_impl->handle, 5) == 0; }

bool VideoStream::hasPicture() const { return _impl->picture.isLoaded(); }

std::string VideoStream::failure() const {
  char text[128] = {};
  promenade_video_failure(_impl->handle, text, sizeof text);
  return text;
}

Material* VideoStream::material() { return nullptr; }
Texture* VideoStream::mainTexture() { return &_impl->picture; }

}  // namespace engine
