/*
 * Plays one clip with pictures and sound on separate paths. The decoder hands over frames by time,
 * and their three planes go into textures that a YUV shader turns into colours, while the sound is
 * a clip on an audio source of the owning object. Play, Pause and SetVolume reach only the sound;
 * pictures move when ShowPicture is called with a time, for which soundTime can serve as the
 * clock. Seek moves both.
 */
#include "engine/video/VideoStream.h"

#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoSoundTrack.h"
#include "engine/video/VideoTexture.h"

namespace engine {

namespace {

// The three planes to colours, BT.601 or BT.709, limited or full range. The
// planes' rows run top-down, the quad's texture coordinates bottom-up.
constexpr const char* kYuvFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _UTex;
uniform sampler2D _VTex;
uniform vec4 _Color;
uniform float _Bt709;
uniform float _FullRange;
in vec2 uv;
out vec4 fragColor;
void main() {
  vec2 at = vec2(uv.x, 1.0 - uv.y);
  float y = texture(_MainTex, at).r;
  float u = texture(_UTex, at).r - 0.5;
  float v = texture(_VTex, at).r - 0.5;
  if (_FullRange < 0.5) {
    y = (y - 16.0 / 255.0) * (255.0 / 219.0);
    u *= 255.0 / 224.0;
    v *= 255.0 / 224.0;
  }
  vec3 rgb = _Bt709 > 0.5 ? vec3(y + 1.5748 * v, y - 0.1873 * u - 0.4681 * v, y + 1.8556 * u)
                          : vec3(y + 1.402 * v, y - 0.344136 * u - 0.714136 * v, y + 1.772 * u);
  fragColor = vec4(clamp(rgb, 0.0, 1.0), 1.0) * _Color;
}
)";

constexpr const char* kShaderName = "Video/YUV";

Shader& YuvShader(World& world) {
  ShaderLibrary& library = ShaderLibrary::Of(world);
  // Registered once per library under its name, so later streams share the shader and differ only
  // in their material's values.
  if (Shader* found = library.Find(kShaderName)) return *found;
  using Type = ShaderPropertyType;
  return library.Register({kShaderName,
                           kTexturedVertexShader,
                           kYuvFragment,
                           {{"_MainTex", Type::Texture2D},
                            {"_UTex", Type::Texture2D},
                            {"_VTex", Type::Texture2D},
                            {"_Color", Type::Color},
                            {"_Bt709", Type::Float},
                            {"_FullRange", Type::Float}},
                           CullMode::Off,
                           true});
}

}  // namespace

struct VideoStream::Impl {
  Impl(GameObject& owner, const std::filesystem::path& file)
      : decoder(file),
        planes{VideoTexture("Y"), VideoTexture("U"), VideoTexture("V")},
        material(&YuvShader(owner.world())) {
    // The material keeps pointing at these textures, so a new picture changes their content and
    // the bindings stay as they are.
    material.SetTexture("_MainTex", &planes[0]);
    material.SetTexture("_UTex", &planes[1]);
    material.SetTexture("_VTex", &planes[2]);
    sound = VideoSoundTrack::ClipOf(file, silenceReason);
    // Without a sound track source stays null and silenceReason holds the text, which is why the
    // sound calls below test the source first.
    if (!sound) return;
    AudioSource* found = owner.GetComponent<AudioSource>();
    // An audio source already on the owner is taken over and its clip replaced; one is added only
    // if there is none.
    source = Ref<AudioSource>(found ? found : &owner.AddComponent<AudioSource>());
    source->SetClip(Ref<AudioClip>(sound.get()));
  }
  ~Impl() {
    // The source belongs to the owner and can outlive this stream, while the clip dies with sound,
    // so it is detached before the members are destroyed.
    if (AudioSource* playing = source.get()) playing->SetClip({});
  }

  void Show(VideoFrame& frame) {
    // Chroma planes have half the size, rounded up so that an odd last column or row keeps its
    // colour: 1919x1079 gives 960x540.
    const int chromaWidth = (frame.width + 1) / 2, chromaHeight = (frame.height + 1) / 2;
    // Swapping leaves the textures' previous buffers in the frame, which ShowPicture then hands
    // back to the decoder.
    planes[0].Swap(frame.y, frame.width, frame.height);
    planes[1].Swap(frame.u, chromaWidth, chromaHeight);
    planes[2].Swap(frame.v, chromaWidth, chromaHeight);
    material.SetFloat("_Bt709", frame.bt709 ? 1.0f : 0.0f);
    material.SetFloat("_FullRange", frame.fullRange ? 1.0f : 0.0f);
    shownTime = frame.time;
    shown = true;
  }

  VideoDecoder decoder;
  std::array<VideoTexture, 3> planes;
  Material material;
  std::unique_ptr<AudioClip> sound;
  Ref<AudioSource> source;
  // Filled by ClipOf in the constructor body, after this member has been constructed.
  std::string silenceReason;
  double shownTime = 0;
  bool shown = false;
};

VideoStream::VideoStream(GameObject& owner, const std::filesystem::path& file)
    : _impl(std::make_unique<Impl>(owner, file)) {}

VideoStream::~VideoStream() = default;

const VideoInfo& VideoStream::info() const { return _impl->decoder.info(); }
const std::string& VideoStream::silenceReason() const { return _impl->silenceReason; }

void VideoStream::Play() {
  if (AudioSource* source = _impl->source.get()) source->Play();
}

void VideoStream::Pause() {
  if (AudioSource* source = _impl->source.get()) source->Pause();
}

void VideoStream::Seek(double seconds) {
  _impl->decoder.Seek(seconds);
  if (AudioSource* source = _impl->source.get()) source->SetTime(static_cast<float>(seconds));
}

void VideoStream::SetVolume(float volume) {
  if (AudioSource* source = _impl->source.get()) source->SetVolume(volume);
}

std::optional<double> VideoStream::soundTime() const {
  const AudioSource* source = _impl->source.get();
  // A silent, paused or finished sound gives no time, so the caller needs another clock then.
  if (!source || !source->isPlaying()) return std::nullopt;
  return source->time();
}

bool VideoStream::ShowPicture(double time, bool wait) {
  // No frame from the decoder means the textures keep the picture they have.
  if (std::unique_ptr<VideoFrame> frame = _impl->decoder.Take(time, wait)) {
    _impl->Show(*frame);
    _impl->decoder.Recycle(std::move(frame));
  }
  if (!_impl->decoder.ended()) return true;
  const VideoInfo& info = _impl->decoder.info();
  // The last picture stays for its own duration: at 25 frames a second, one shown at 9.96 holds
  // until 10.0. With no known rate it is over as soon as time reaches its start.
  return time < _impl->shownTime + (info.frameRate > 0 ? 1.0 / info.frameRate : 0.0);
}

bool VideoStream::hasPicture() const { return _impl->shown; }
std::string VideoStream::failure() const { return _impl->decoder.error(); }

Material* VideoStream::material() { return &_impl->material; }
Texture* VideoStream::mainTexture() { return &_impl->planes[0]; }

}  // namespace engine
