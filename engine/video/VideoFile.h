#pragma once
// One video file opened through FFmpeg (libavformat, libavcodec, libswscale,
// libswresample) for one of its tracks: the pictures, as 8-bit YUV 4:2:0
// planes, or the sound, as float samples. Each reader of a clip opens its own:
// the picture decoder and the sound track read the file apart.
//
// Opening checks what a player cannot show and says so in one line: a file
// that is not a video, one without a picture track, a codec this build does
// not decode, a picture larger than the largest texture side.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;
struct AVIOContext;

namespace engine {

// "VideoPlayer : Cannot open "<file>": <reason>", with the reason alone too.
class VideoError : public std::runtime_error {
 public:
  VideoError(const std::string& file, std::string reason)
      : std::runtime_error("VideoPlayer : Cannot open \"" + file + "\": " + reason), _reason(std::move(reason)) {}
  const std::string& reason() const { return _reason; }

 private:
  std::string _reason;
};

struct VideoInfo {
  int width = 0;
  int height = 0;
  double duration = 0;  // seconds; 0 when the file does not say
  double frameRate = 0;
  std::string videoCodec;
  std::string audioCodec;  // empty without a sound track
  int audioChannels = 0;   // as played: one or two
  int audioRate = 0;
};

// One decoded picture. The planes are packed (no row padding), rows top-down:
// Y is width × height, U and V are half that, rounded up.
struct VideoFrame {
  double time = 0;  // seconds from the start
  int width = 0;
  int height = 0;
  bool bt709 = false;     // colour matrix: BT.709 (HD) or BT.601
  bool fullRange = false; // 0-255 rather than 16-235
  std::vector<std::uint8_t> y, u, v;
};

class VideoFile {
 public:
  enum class Track { Picture, Sound };

  // Throws VideoError with a message naming the file.
  VideoFile(const std::filesystem::path& path, Track track);
  // The same from bytes in memory (the fuzz target's entry); name stands for
  // the file in messages. The bytes must outlive the object.
  VideoFile(std::span<const std::uint8_t> bytes, const std::string& name, Track track);
  ~VideoFile();
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;

  const VideoInfo& info() const { return _info; }

  // Picture track: the next picture; false at the end of the track. A damaged
  // packet is skipped, as players do; a truncated file just ends early.
  bool NextPicture(VideoFrame& frame);
  // Sound track: the next samples, interleaved, at info().audioRate, and the
  // time of the first; false at the end.
  bool NextSamples(std::vector<float>& samples, double& time);
  // Moves to the key frame at or before `seconds`; decoding goes on from there.
  void Seek(double seconds);

 private:
  struct MemorySource;

  void Open(Track track);
  void OpenOrFree(Track track);
  void Free();
  void OpenDecoder(int stream);
  // Sends packets of the track until the decoder gives a frame into _frame.
  bool Receive();
  [[noreturn]] void Fail(const std::string& reason) const;
  void CopyPicture(VideoFrame& frame);

  std::string _name;
  std::unique_ptr<MemorySource> _memory;
  AVIOContext* _io = nullptr;
  AVFormatContext* _format = nullptr;
  AVCodecContext* _codec = nullptr;
  AVFrame* _frame = nullptr;
  AVPacket* _packet = nullptr;
  SwsContext* _scaler = nullptr;
  SwrContext* _resampler = nullptr;
  int _stream = -1;
  bool _draining = false;
  VideoInfo _info;
};

}  // namespace engine
