#pragma once
// The samples of one clip, shared by the clip, the voices that play it and the
// decoder thread, kept in chunks of kChunkFrames frames. A clip decoded whole
// keeps every chunk until it is unloaded; a streamed clip keeps only the few
// chunks around its play positions, each decoded when playback comes near it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioDecoder;
class SampleReader;

struct AudioChunk {
  std::vector<float> samples;  // interleaved by channel
  std::int64_t frames = 0;
};

class ClipData : public std::enable_shared_from_this<ClipData> {
 public:
  static constexpr std::int64_t kChunkFrames = 1 << 15;
  static constexpr std::size_t kStreamedChunksKept = 4;

  // Opens the file's samples for reading; called on the decode thread.
  using ReaderOpener = std::function<std::unique_ptr<SampleReader>()>;

  // A file's samples, nothing decoded yet; the header gave the format. They are
  // read from the file as a sound file, or through `open` when given.
  ClipData(std::filesystem::path path, std::int64_t frames, int channels, int rate, ReaderOpener open = {});
  // Samples in memory, resident for the clip's life.
  ClipData(std::vector<float> interleaved, int channels, int rate);
  ~ClipData();
  ClipData(const ClipData&) = delete;
  ClipData& operator=(const ClipData&) = delete;

  int channels() const { return _channels; }
  int rate() const { return _rate; }
  // Playable frames: the header's count, or fewer once the file turned out shorter.
  std::int64_t frames() const { return _frames.load(std::memory_order_acquire); }
  const std::filesystem::path& path() const { return _path; }
  AudioDataLoadState loadState() const;
  std::string error() const;

  // Main thread, when a voice starts: decodes a file clip whole, or marks it
  // streamed when it is longer than `streamAboveSeconds`.
  void Load(AudioDecoder& decoder, double streamAboveSeconds);
  // Blocks until what a voice needs to start at `frame` is decoded: the whole
  // clip, or when streamed the chunk of that frame; returns early on failure.
  void WaitPlayable(std::int64_t frame, AudioDecoder& decoder);
  // Drops the decoded samples of a file clip; playing it again decodes again.
  void Unload();

  // Any thread. The chunk if it is decoded; otherwise null, and the decoder is asked for it.
  std::shared_ptr<const AudioChunk> Chunk(std::int64_t index, AudioDecoder& decoder);
  // Blocks until the chunk is decoded; null when decoding failed or the data was unloaded.
  std::shared_ptr<const AudioChunk> WaitChunk(std::int64_t index, AudioDecoder& decoder);

  // Decoder thread: decodes `count` chunks from `first` on, for the data of `generation`.
  void Decode(std::int64_t first, std::int64_t count, std::uint64_t generation);
  // A queued request that will not run (its decoder is going away).
  void Abandon(std::int64_t first, std::int64_t count, std::uint64_t generation);

 private:
  struct Slot {
    std::shared_ptr<const AudioChunk> chunk;
    bool pending = false;
    std::uint64_t lastUse = 0;
  };

  std::int64_t ChunkCount() const;
  bool AllResident() const;
  void SettleState();
  std::shared_ptr<const AudioChunk> TakeResident(std::int64_t index);
  // Marks the chunk pending; true when the caller should queue its decode.
  bool MarkRequested(std::int64_t index);
  void Store(std::int64_t index, std::shared_ptr<const AudioChunk> chunk, std::uint64_t generation);
  void EvictBeyondStreamWindow(std::int64_t kept);
  void Fail(const std::string& message, std::uint64_t generation);
  std::shared_ptr<AudioChunk> ReadChunk(std::int64_t index);

  const std::filesystem::path _path;
  const bool _fileBacked;
  const int _channels;
  const int _rate;
  std::atomic<std::int64_t> _frames;

  mutable std::mutex _mutex;
  std::condition_variable _changed;
  std::vector<Slot> _slots;
  AudioDataLoadState _state;
  std::string _error;
  bool _streamed = false;
  std::uint64_t _generation = 0;
  std::uint64_t _useClock = 0;

  std::mutex _readerMutex;  // the decoder's open file, read by one decode at a time
  ReaderOpener _open;
  std::unique_ptr<SampleReader> _reader;
};

}  // namespace engine
