/*
 * Opens one track of a video through FFmpeg and hands out its decoded pictures or sound. Either
 * constructor opens the container, then Open checks it, fills _info and has OpenDecoder ready the
 * one stream wanted. From then on NextPicture and NextSamples pull frames through Receive, and
 * Seek moves the reading place. These calls share _frame, _packet and _draining without a lock, so
 * one object serves one thread at a time. Failures while opening throw VideoError through Fail and
 * leave nothing open.
 */
#include "engine/video/VideoFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/render/GraphicsDevice.h"

namespace engine {

namespace {

// The containers and codecs of the tour format: MP4 (H.264, AAC), WebM
// (VP8/VP9, Vorbis/Opus) and Ogg (Theora, Vorbis). Anything else is refused,
// so a tour never depends on what one machine's FFmpeg happens to decode.
constexpr std::array kContainers = {std::string_view("mp4"), std::string_view("webm"), std::string_view("ogg")};
constexpr std::array kPictureCodecs = {AV_CODEC_ID_H264, AV_CODEC_ID_VP8, AV_CODEC_ID_VP9, AV_CODEC_ID_THEORA};
constexpr std::array kSoundCodecs = {AV_CODEC_ID_AAC, AV_CODEC_ID_VORBIS, AV_CODEC_ID_OPUS, AV_CODEC_ID_MP3};
// Beyond any texture and any phone's decoder, whatever the GPU says.
constexpr int kLargestSide = 8192;

std::string ErrorText(int code) {
  std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
  av_strerror(code, text.data(), text.size());
  return text.data();
}

// FFmpeg gives one demuxer a comma-separated list of names, such as "mov,mp4,m4a,3gp,3g2,mj2", so
// each container is searched for inside the list rather than compared with it.
bool IsTourContainer(const AVInputFormat& format) {
  const std::string_view names = format.name;
  return std::any_of(kContainers.begin(), kContainers.end(),
                     [&](std::string_view name) { return names.find(name) != std::string_view::npos; });
}

template <std::size_t N>
bool Listed(const std::array<AVCodecID, N>& codecs, AVCodecID id) {
  return std::find(codecs.begin(), codecs.end(), id) != codecs.end();
}

// Timestamps count units of the stream's time base: 45000 at 1/90000 is 0.5 seconds. A missing one
// reads as 0.
double Seconds(std::int64_t timestamp, AVRational base) {
  return timestamp == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(timestamp) * av_q2d(base);
}

// FFmpeg pads its rows, so a plane cannot be copied in one piece. With width 100 and stride 128,
// row 2 is read at byte 256 and written at byte 200. The offset is signed because a stride may be
// negative, for rows stored bottom-up.
void CopyPlane(std::vector<std::uint8_t>& out, const std::uint8_t* rows, int stride, int width, int height) {
  out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row)
    std::memcpy(out.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width),
                rows + static_cast<std::ptrdiff_t>(row) * stride, static_cast<std::size_t>(width));
}

}  // namespace

// Bytes in memory read through FFmpeg's custom I/O.
struct VideoFile::MemorySource {
  std::span<const std::uint8_t> bytes;
  std::int64_t position = 0;

  static int Read(void* opaque, std::uint8_t* buffer, int size) {
    auto& self = *static_cast<MemorySource*>(opaque);
    const auto left = static_cast<std::int64_t>(self.bytes.size()) - self.position;
    // The end must be told by this code: FFmpeg does not take a count of 0 as the end of the file.
    if (left <= 0) return AVERROR_EOF;
    const auto count = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buffer, self.bytes.data() + self.position, static_cast<std::size_t>(count));
    self.position += count;
    return count;
  }
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto& self = *static_cast<MemorySource*>(opaque);
    const auto size = static_cast<std::int64_t>(self.bytes.size());
    // FFmpeg asks for the total size through this same callback, and the read position must not
    // move then.
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t to = offset;
    if ((whence & ~AVSEEK_FORCE) == SEEK_CUR) to += self.position;
    if ((whence & ~AVSEEK_FORCE) == SEEK_END) to += size;
    // Landing exactly on the size is allowed, and the next Read then reports the end. A refused
    // seek leaves the position as it was.
    if (to < 0 || to > size) return -1;
    self.position = to;
    return to;
  }
};

VideoFile::VideoFile(const std::filesystem::path& path, Track track) : _name(path.string()) {
  av_log_set_level(AV_LOG_QUIET);  // the reasons reach the log through our messages
  if (int code = avformat_open_input(&_format, path.c_str(), nullptr, nullptr); code < 0)
    Fail("not a video file (" + ErrorText(code) + ")");
  OpenOrFree(track);
}

VideoFile::VideoFile(std::span<const std::uint8_t> bytes, const std::string& name, Track track)
    : _name(name), _memory(std::make_unique<MemorySource>()) {
  av_log_set_level(AV_LOG_QUIET);
  _memory->bytes = bytes;
  constexpr int kBufferSize = 4096;
  // Allocated with FFmpeg's allocator because the I/O context may replace the buffer with another
  // of its own. That is why Free releases _io->buffer and no pointer to this one is kept.
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
  _io = avio_alloc_context(buffer, kBufferSize, 0, _memory.get(), &MemorySource::Read, nullptr, &MemorySource::Seek);
  _format = avformat_alloc_context();
  // Set before the open, which gets no file name and so reads through this context alone.
  _format->pb = _io;
  _format->flags |= AVFMT_FLAG_CUSTOM_IO;
  if (int code = avformat_open_input(&_format, nullptr, nullptr, nullptr); code < 0) {
    Free();  // the failed open freed the format context, not our I/O
    Fail("not a video file (" + ErrorText(code) + ")");
  }
  OpenOrFree(track);
}

// A constructor that throws runs no destructor: what was opened goes here.
void VideoFile::OpenOrFree(Track track) {
  try {
    Open(track);
  } catch (...) {
    Free();
    throw;
  }
}

VideoFile::~VideoFile() { Free(); }

// Works from any half-opened state, since the FFmpeg calls accept null and leave their pointers
// null. The scaler's call takes no pointer to reset, hence the line after it. The format context
// goes before _io, which it reads through and, with custom I/O, does not free.
void VideoFile::Free() {
  sws_freeContext(_scaler);
  _scaler = nullptr;
  swr_free(&_resampler);
  av_packet_free(&_packet);
  av_frame_free(&_frame);
  avcodec_free_context(&_codec);
  avformat_close_input(&_format);
  if (_io) {
    av_freep(&_io->buffer);
    avio_context_free(&_io);
  }
}

void VideoFile::Fail(const std::string& reason) const {
  throw VideoError(_name, reason);
}

// Runs the checks from cheap to costly and starts a decoder only once they pass. _info describes
// both tracks whichever one is asked for, so a picture reader also knows about the sound.
void VideoFile::Open(Track track) {
  if (!IsTourContainer(*_format->iformat))
    Fail(std::string("not a video file (it reads as ") + _format->iformat->long_name + ")");
  if (int code = avformat_find_stream_info(_format, nullptr); code < 0)
    Fail("not a video file (" + ErrorText(code) + ")");
  const int picture = av_find_best_stream(_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (picture < 0) Fail("it has no picture track");
  const AVCodecParameters& pictureCodec = *_format->streams[picture]->codecpar;
  if (!Listed(kPictureCodecs, pictureCodec.codec_id))
    Fail(std::string("its pictures are ") + avcodec_get_name(pictureCodec.codec_id) +
         ", which tours do not use (H.264, VP8, VP9 or Theora)");
  // A limit of 0 means the device gives none, and kLargestSide stands alone. Otherwise the smaller
  // rules: 4096 stays 4096, while 16384 is held to 8192.
  const int largest = GraphicsDevice::maxTextureSize() > 0 ? GraphicsDevice::maxTextureSize() : kLargestSide;
  if (pictureCodec.width <= 0 || pictureCodec.height <= 0) Fail("its pictures have no size");
  if (std::max(pictureCodec.width, pictureCodec.height) > std::min(largest, kLargestSide))
    Fail("its pictures are " + std::to_string(pictureCodec.width) + "x" + std::to_string(pictureCodec.height) +
         ", larger than the largest texture side, " + std::to_string(std::min(largest, kLargestSide)));
  const AVStream& pictureStream = *_format->streams[picture];
  _info.width = pictureCodec.width;
  _info.height = pictureCodec.height;
  _info.videoCodec = avcodec_get_name(pictureCodec.codec_id);
  _info.frameRate = av_q2d(pictureStream.avg_frame_rate);
  // The container's duration counts millionths of a second, so 12500000 is 12.5. The picture
  // stream's own duration, in its own time base, is the fallback.
  _info.duration = _format->duration > 0 ? static_cast<double>(_format->duration) / AV_TIME_BASE
                                         : Seconds(pictureStream.duration, pictureStream.time_base);
  const int sound = av_find_best_stream(_format, AVMEDIA_TYPE_AUDIO, -1, picture, nullptr, 0);
  if (sound >= 0 && Listed(kSoundCodecs, _format->streams[sound]->codecpar->codec_id)) {
    const AVCodecParameters& soundCodec = *_format->streams[sound]->codecpar;
    _info.audioCodec = avcodec_get_name(soundCodec.codec_id);
    // Six-channel sound is announced as two channels, and the resampler set up below mixes it down
    // to match.
    _info.audioChannels = std::clamp(soundCodec.ch_layout.nb_channels, 1, 2);
    _info.audioRate = soundCodec.sample_rate;
  }
  // Leaves before the sound checks: a video with no sound, or with sound outside the list, still
  // opens for its pictures, with audioCodec empty.
  if (track == Track::Picture) return OpenDecoder(picture);
  if (_info.audioCodec.empty() || _info.audioRate <= 0) {
    if (sound >= 0)
      Fail(std::string("its sound is ") + avcodec_get_name(_format->streams[sound]->codecpar->codec_id) +
           ", which tours do not use (AAC, Vorbis, Opus or MP3)");
    Fail("it has no sound track");
  }
  OpenDecoder(sound);
  AVChannelLayout out{};
  av_channel_layout_default(&out, _info.audioChannels);
  // Whatever sample format the decoder gives, the output is interleaved float at the rate and
  // channel count in _info, which NextSamples relies on to size its buffer.
  const int made = swr_alloc_set_opts2(&_resampler, &out, AV_SAMPLE_FMT_FLT, _info.audioRate, &_codec->ch_layout,
                                       _codec->sample_fmt, _codec->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&out);
  if (made < 0 || swr_init(_resampler) < 0) Fail("its sound cannot be converted");
}

void VideoFile::OpenDecoder(int stream) {
  _stream = stream;
  const AVCodecParameters& parameters = *_format->streams[stream]->codecpar;
  const AVCodec* decoder = avcodec_find_decoder(parameters.codec_id);
  if (!decoder) Fail(std::string("this build cannot decode ") + avcodec_get_name(parameters.codec_id));
  _codec = avcodec_alloc_context3(decoder);
  if (avcodec_parameters_to_context(_codec, &parameters) < 0) Fail("its codec parameters are damaged");
  // One thread: the caller's worker is the decode thread, and one core's share stays small.
  _codec->thread_count = 1;
  if (int code = avcodec_open2(_codec, decoder, nullptr); code < 0) Fail("its decoder does not start (" + ErrorText(code) + ")");
  // Packets of the other streams are dropped by the demuxer, so a sound reader does not carry the
  // pictures along.
  for (unsigned i = 0; i < _format->nb_streams; ++i)
    _format->streams[i]->discard = static_cast<int>(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  _frame = av_frame_alloc();
  _packet = av_packet_alloc();
}

// Takes frames out before putting packets in, so the decoder has room for each packet sent. One
// packet may give no frame or several, hence the loop. Any error other than the end means reading
// on, until _draining is set; then the first failure ends the track, and later calls return false
// until Seek clears the flag.
bool VideoFile::Receive() {
  for (;;) {
    const int received = avcodec_receive_frame(_codec, _frame);
    if (received == 0) return true;
    if (received == AVERROR_EOF || _draining) return false;
    if (av_read_frame(_format, _packet) < 0) {
      _draining = true;  // the end, or a file cut short: what the decoder holds still comes out
      // A null packet tells the decoder that no more will come, so that it releases the pictures
      // it kept back for reordering.
      avcodec_send_packet(_codec, nullptr);
      continue;
    }
    // A damaged packet is left out; the pictures after the next key frame are whole again.
    if (_packet->stream_index == _stream) avcodec_send_packet(_codec, _packet);
    av_packet_unref(_packet);
  }
}

bool VideoFile::NextPicture(VideoFrame& frame) {
  if (!_codec || _codec->codec_type != AVMEDIA_TYPE_VIDEO) return false;
  for (;;) {
    if (!Receive()) return false;
    if (_frame->width == _info.width && _frame->height == _info.height) break;
    av_frame_unref(_frame);  // a picture of another size mid-stream would not fit the textures
  }
  const AVStream& stream = *_format->streams[_stream];
  // Streams need not start at 0. If the first stamp is 1.4 seconds, a picture stamped 2.4 gets
  // time 1.0; Seek adds the same start back.
  const double start = stream.start_time == AV_NOPTS_VALUE ? 0.0 : Seconds(stream.start_time, stream.time_base);
  frame.time = std::max(0.0, Seconds(_frame->best_effort_timestamp, stream.time_base) - start);
  CopyPicture(frame);
  av_frame_unref(_frame);
  return true;
}

void VideoFile::CopyPicture(VideoFrame& frame) {
  const int width = _frame->width, height = _frame->height;
  // Rounded up so that an odd last column or row keeps its colour: 853x479 has chroma planes of
  // 427x240.
  const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
  frame.width = width;
  frame.height = height;
  const auto format = static_cast<AVPixelFormat>(_frame->format);
  frame.fullRange = _frame->color_range == AVCOL_RANGE_JPEG || format == AV_PIX_FMT_YUVJ420P;
  // Many files do not name their matrix, so the height decides: 720 rows and up count as BT.709,
  // fewer as BT.601.
  frame.bt709 = _frame->colorspace == AVCOL_SPC_BT709 || (_frame->colorspace == AVCOL_SPC_UNSPECIFIED && height >= 720);
  if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P) {
    CopyPlane(frame.y, _frame->data[0], _frame->linesize[0], width, height);
    CopyPlane(frame.u, _frame->data[1], _frame->linesize[1], chromaWidth, chromaHeight);
    CopyPlane(frame.v, _frame->data[2], _frame->linesize[2], chromaWidth, chromaHeight);
    return;
  }
  // Other layouts (4:4:4 VP9, 10-bit pictures) become 8-bit 4:2:0 on this thread.
  _scaler = sws_getCachedContext(_scaler, width, height, format, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                 nullptr, nullptr, nullptr);
  if (!_scaler) Fail("its pictures cannot be converted");
  frame.y.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  frame.u.resize(static_cast<std::size_t>(chromaWidth) * static_cast<std::size_t>(chromaHeight));
  frame.v.resize(frame.u.size());
  // The planes are sized first, as sws_scale writes straight into them. Strides equal to the
  // widths keep the rows packed, as CopyPlane does.
  std::uint8_t* planes[4] = {frame.y.data(), frame.u.data(), frame.v.data(), nullptr};
  const int strides[4] = {width, chromaWidth, chromaWidth, 0};
  sws_scale(_scaler, _frame->data, _frame->linesize, 0, height, planes, strides);
}

bool VideoFile::NextSamples(std::vector<float>& samples, double& time) {
  if (!_resampler) return false;
  if (!Receive()) return false;
  const AVStream& stream = *_format->streams[_stream];
  const double start = stream.start_time == AV_NOPTS_VALUE ? 0.0 : Seconds(stream.start_time, stream.time_base);
  time = std::max(0.0, Seconds(_frame->best_effort_timestamp, stream.time_base) - start);
  // An upper bound that includes samples the resampler still holds. The buffer is made that large
  // and then cut to what came out: 1024 stereo frames leave 2048 floats. A frame that converts to
  // nothing still returns true with an empty vector, so callers must not take empty for the end.
  const int capacity = swr_get_out_samples(_resampler, _frame->nb_samples);
  samples.resize(static_cast<std::size_t>(std::max(capacity, 0) * _info.audioChannels));
  auto* out = reinterpret_cast<std::uint8_t*>(samples.data());
  const int converted = swr_convert(_resampler, &out, capacity, const_cast<const std::uint8_t**>(_frame->extended_data),
                                    _frame->nb_samples);
  av_frame_unref(_frame);
  samples.resize(static_cast<std::size_t>(std::max(converted, 0) * _info.audioChannels));
  return true;
}

// Lands on a key frame at or before the time, so the next frames may be earlier than `seconds`,
// and the caller drops what it does not want. With base 1/1000 and start 500, 2 seconds becomes
// timestamp 2500.
void VideoFile::Seek(double seconds) {
  if (!_codec) return;
  const AVStream& stream = *_format->streams[_stream];
  const std::int64_t start = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
  const auto timestamp = start + static_cast<std::int64_t>(seconds / av_q2d(stream.time_base));
  if (av_seek_frame(_format, _stream, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
    avformat_seek_file(_format, _stream, INT64_MIN, timestamp, timestamp, 0);
  // The decoder still holds frames from the old place, and once drained it takes no packets until
  // flushed. The resampler is restarted so that no old samples are mixed into the new ones.
  avcodec_flush_buffers(_codec);
  if (_resampler) swr_init(_resampler);
  _draining = false;
}

}  // namespace engine
