/*
 * Reads a sound file through libsndfile, counting in frames rather than single samples. The
 * constructor takes length and format from the header, and _position then follows each Read and
 * Seek so that reading straight on needs no real seek.
 */
#include "engine/audio/SoundFile.h"

#include <sndfile.h>

#include <stdexcept>
#include <string>

namespace engine {

SoundFile::SoundFile(const std::filesystem::path& path) : _path(path) {
  SF_INFO info{};
  _file = sf_open(path.c_str(), SFM_READ, &info);
  // Without a handle, sf_strerror reports why the last open failed.
  if (!_file) Fail("open");
  // Streams of unknown length (pipes) report SF_COUNT_MAX; a clip needs its length.
  if (info.frames < 0 || info.frames == SF_COUNT_MAX || info.channels <= 0 || info.samplerate <= 0) {
    // The destructor does not run when a constructor throws, so the handle is closed here.
    sf_close(_file);
    throw std::runtime_error("AudioClip : Cannot open \"" + _path.string() + "\": unknown length or format");
  }
  _frames = info.frames;
  _channels = info.channels;
  _rate = info.samplerate;
}

SoundFile::~SoundFile() {
  if (_file) sf_close(_file);
}

std::int64_t SoundFile::Read(float* interleaved, std::int64_t frames) {
  const sf_count_t read = sf_readf_float(_file, interleaved, frames);
  // A short read without an error is simply the end of the data.
  if (read < frames && sf_error(_file) != SF_ERR_NO_ERROR) Fail("decode");
  _position += read;
  return read;
}

void SoundFile::Seek(std::int64_t frame) {
  if (frame == _position) return;
  if (sf_seek(_file, frame, SEEK_SET) < 0) Fail("seek in");
  _position = frame;
}

void SoundFile::Fail(const char* doing) const {
  throw std::runtime_error(std::string("AudioClip : Cannot ") + doing + " \"" + _path.string() + "\": " +
                           sf_strerror(_file));
}

}  // namespace engine
