// The browser build reads Ogg Vorbis, the format tours ship their clips in,
// with stb_vorbis (libsndfile is not built for the web).
#include "engine/audio/SoundFile.h"

#include <stdexcept>
#include <string>

#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace engine {

namespace {
// The header declares only libsndfile's handle type, so the stb_vorbis handle is stored under that
// type and cast back here before each use.
stb_vorbis* Vorbis(sf_private_tag* file) { return reinterpret_cast<stb_vorbis*>(file); }
}  // namespace

SoundFile::SoundFile(const std::filesystem::path& path) : _path(path) {
  int error = 0;
  stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
  // There is no handle to ask after a failed open, so the message uses the code that the open call
  // returned.
  if (!vorbis) throw std::runtime_error("AudioClip : Cannot open \"" + _path.string() + "\": not an Ogg Vorbis file (error " + std::to_string(error) + ")");
  _file = reinterpret_cast<sf_private_tag*>(vorbis);
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  _frames = stb_vorbis_stream_length_in_samples(vorbis);
  _channels = info.channels;
  _rate = static_cast<int>(info.sample_rate);
  if (_frames <= 0 || _channels <= 0 || _rate <= 0) {
    // The destructor will not run after this throw, so the decoder must be closed here.
    stb_vorbis_close(vorbis);
    _file = nullptr;
    throw std::runtime_error("AudioClip : Cannot open \"" + _path.string() + "\": unknown length or format");
  }
}

SoundFile::~SoundFile() {
  if (_file) stb_vorbis_close(Vorbis(_file));
}

std::int64_t SoundFile::Read(float* interleaved, std::int64_t frames) {
  std::int64_t read = 0;
  while (read < frames) {
    // The last argument counts floats but the result counts frames per channel: for 32768 stereo
    // frames it passes 65536 and gets back at most 32768.
    const int got = stb_vorbis_get_samples_float_interleaved(Vorbis(_file), _channels, interleaved + read * _channels,
                                                             static_cast<int>((frames - read) * _channels));
    if (got <= 0) break;
    read += got;
  }
  // The read call returns no error, so stopping before the known length is taken as one. With a
  // length of 100000, getting 1000 frames at position 98304 throws.
  if (read < frames && _position + read < _frames) Fail("decode");
  _position += read;
  return read;
}

void SoundFile::Seek(std::int64_t frame) {
  // Chunks read in order are already at the right place and skip the seek.
  if (frame == _position) return;
  if (!stb_vorbis_seek(Vorbis(_file), static_cast<unsigned>(frame))) Fail("seek in");
  _position = frame;
}

void SoundFile::Fail(const char* doing) const {
  throw std::runtime_error(std::string("AudioClip : Cannot ") + doing + " \"" + _path.string() + "\": stb_vorbis error " +
                           std::to_string(stb_vorbis_get_error(Vorbis(_file))));
}

}  // namespace engine
