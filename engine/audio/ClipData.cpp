/*
 * Keeps a clip's samples in slots, one per chunk, that the decoder thread fills and voices read.
 * Load, Chunk and WaitChunk mark slots pending and queue a request; Decode reads each chunk,
 * stores it and wakes the waiters. _mutex guards slots and state for short moments, while
 * _readerMutex is held for a whole decode and is taken first when both are needed. Each request
 * carries the _generation it was made for, so results that arrive after an Unload are thrown away.
 */
#include "engine/audio/ClipData.h"

#include <algorithm>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/SoundFile.h"

namespace engine {

namespace {
// Rounds up, so 32769 frames need two chunks and 0 frames need none.
std::int64_t ChunksFor(std::int64_t frames) { return (frames + ClipData::kChunkFrames - 1) / ClipData::kChunkFrames; }
}  // namespace

ClipData::ClipData(std::filesystem::path path, std::int64_t frames, int channels, int rate, ReaderOpener open)
    : _path(std::move(path)),
      _fileBacked(true),
      _channels(channels),
      _rate(rate),
      _frames(frames),
      _slots(ChunksFor(frames)),
      _state(AudioDataLoadState::Unloaded),
      _open(std::move(open)) {}

// With two channels a full chunk is 65536 samples. 100000 frames make four chunks, the last with
// 1696 frames. Samples that do not fill a whole frame at the end are not counted.
ClipData::ClipData(std::vector<float> interleaved, int channels, int rate)
    : _fileBacked(false),
      _channels(channels),
      _rate(rate),
      _frames(static_cast<std::int64_t>(interleaved.size()) / channels),
      _slots(ChunksFor(_frames)),
      _state(AudioDataLoadState::Loaded) {
  const auto chunkSamples = static_cast<std::size_t>(kChunkFrames * channels);
  for (std::size_t i = 0; i < _slots.size(); ++i) {
    auto chunk = std::make_shared<AudioChunk>();
    const std::size_t first = i * chunkSamples;
    const std::size_t last = std::min(first + chunkSamples, interleaved.size());
    chunk->samples.assign(interleaved.begin() + static_cast<std::ptrdiff_t>(first),
                          interleaved.begin() + static_cast<std::ptrdiff_t>(last));
    chunk->frames = static_cast<std::int64_t>(chunk->samples.size()) / channels;
    _slots[i].chunk = std::move(chunk);
  }
}

ClipData::~ClipData() = default;

AudioDataLoadState ClipData::loadState() const {
  std::lock_guard lock(_mutex);
  return _state;
}

std::string ClipData::error() const {
  std::lock_guard lock(_mutex);
  return _error;
}

// Follows the current length, so it can drop below _slots.size() when the file proves shorter than
// its header said.
std::int64_t ClipData::ChunkCount() const { return ChunksFor(frames()); }

// The caller holds _mutex. Slots past the current end are ignored, or a shortened clip would never
// count as loaded.
bool ClipData::AllResident() const {
  const auto count = static_cast<std::size_t>(ChunkCount());
  return std::all_of(_slots.begin(), _slots.begin() + static_cast<std::ptrdiff_t>(count),
                     [](const Slot& slot) { return slot.chunk != nullptr; });
}

// Loading ends when the clip can play from anywhere (decoded whole) or from
// somewhere (streamed); with nothing decoded and nothing on its way, it never began.
void ClipData::SettleState() {
  if (_state != AudioDataLoadState::Loading) return;
  auto resident = [](const Slot& slot) { return slot.chunk != nullptr; };
  if (_streamed ? std::any_of(_slots.begin(), _slots.end(), resident) : AllResident()) {
    _state = AudioDataLoadState::Loaded;
  } else if (std::none_of(_slots.begin(), _slots.end(), [](const Slot& slot) { return slot.pending; })) {
    _state = AudioDataLoadState::Unloaded;
  }
}

void ClipData::Load(AudioDecoder& decoder, double streamAboveSeconds) {
  std::uint64_t generation = 0;
  const std::int64_t count = ChunkCount();
  {
    std::lock_guard lock(_mutex);
    // Loading and Loaded return here, so a second voice on the same clip does not queue the decode
    // twice. A Failed clip passes and is tried again.
    if (!_fileBacked || _state == AudioDataLoadState::Loading || _state == AudioDataLoadState::Loaded) return;
    _error.clear();
    // A clip exactly as long as the limit is decoded whole: 441000 frames at 44100 Hz with a limit
    // of 10 seconds is not streamed.
    _streamed = static_cast<double>(frames()) / _rate > streamAboveSeconds;
    // No chunk would ever be stored to end the Loading state of an empty clip, so it is finished
    // here.
    if (count == 0) {
      _state = AudioDataLoadState::Loaded;
      return;
    }
    _state = AudioDataLoadState::Loading;
    if (_streamed) return;  // chunks are asked for as playback reaches them
    // Marked before the request goes out, so that Chunk does not queue the same chunks again.
    for (std::int64_t i = 0; i < count; ++i) _slots[static_cast<std::size_t>(i)].pending = true;
    generation = _generation;
  }
  decoder.Request(shared_from_this(), 0, count, generation);
}

void ClipData::WaitPlayable(std::int64_t frame, AudioDecoder& decoder) {
  if (!_fileBacked) return;
  std::unique_lock lock(_mutex);
  if (!_streamed) {
    // Ends on Loaded, Failed or Unloaded; the caller has to check which.
    _changed.wait(lock, [&] { return _state != AudioDataLoadState::Loading; });
    return;
  }
  // WaitChunk locks _mutex itself, so it must be free by then. A frame at the very end can give an
  // index past the last chunk, for which WaitChunk returns null at once.
  lock.unlock();
  WaitChunk(frame / kChunkFrames, decoder);
}

void ClipData::Unload() {
  if (!_fileBacked) return;
  {
    std::lock_guard lock(_mutex);
    // Raised under the same lock that clears the slots, so a running decode cannot store an old
    // chunk into them afterwards.
    ++_generation;
    for (Slot& slot : _slots) slot = {};
    _state = AudioDataLoadState::Unloaded;
  }
  _changed.notify_all();
  // A decode in progress closes the file itself once it sees the new generation.
  if (std::unique_lock reader(_readerMutex, std::try_to_lock); reader) _reader.reset();
}

// The caller holds _mutex. Taking a chunk renews its lastUse, which protects it from eviction
// longest.
std::shared_ptr<const AudioChunk> ClipData::TakeResident(std::int64_t index) {
  Slot& slot = _slots[static_cast<std::size_t>(index)];
  if (slot.chunk) slot.lastUse = ++_useClock;
  return slot.chunk;
}

bool ClipData::MarkRequested(std::int64_t index) {
  Slot& slot = _slots[static_cast<std::size_t>(index)];
  // A failed clip is not requested again from here; only Load clears the failure.
  if (slot.chunk || slot.pending || _state == AudioDataLoadState::Failed) return false;
  slot.pending = true;
  // Happens when a voice goes on playing after Unload: its next request starts the loading again.
  if (_state == AudioDataLoadState::Unloaded) _state = AudioDataLoadState::Loading;
  return true;
}

std::shared_ptr<const AudioChunk> ClipData::Chunk(std::int64_t index, AudioDecoder& decoder) {
  if (index < 0 || index >= ChunkCount()) return nullptr;
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(_mutex);
    if (auto chunk = TakeResident(index)) return chunk;
    if (!MarkRequested(index)) return nullptr;
    generation = _generation;
  }
  decoder.Request(shared_from_this(), index, 1, generation);
  return nullptr;
}

std::shared_ptr<const AudioChunk> ClipData::WaitChunk(std::int64_t index, AudioDecoder& decoder) {
  if (auto chunk = Chunk(index, decoder); chunk || !_fileBacked) return chunk;
  std::unique_lock lock(_mutex);
  const std::uint64_t generation = _generation;
  const auto slot = static_cast<std::size_t>(index);
  // Waiting ends when the chunk arrives, when its request failed or was abandoned, when the clip
  // turned out too short to have it, or when the clip was unloaded.
  _changed.wait(lock, [&] {
    return slot >= static_cast<std::size_t>(ChunkCount()) || _slots[slot].chunk || !_slots[slot].pending ||
           _generation != generation;
  });
  if (_generation != generation || slot >= static_cast<std::size_t>(ChunkCount())) return nullptr;
  return TakeResident(index);
}

void ClipData::Decode(std::int64_t first, std::int64_t count, std::uint64_t generation) {
  std::lock_guard reader(_readerMutex);
  auto stale = [&] {
    std::lock_guard lock(_mutex);
    return _generation != generation;
  };
  try {
    // Checked before every chunk, so after an Unload at most the chunk being read is finished.
    for (std::int64_t index = first; index < first + count && !stale(); ++index) {
      // If the header promised 100000 frames but the data ends at 40000, chunk 1 gets 7232 frames
      // and the count falls from 4 to 2. Chunks 2 and 3 must then lose their pending mark.
      if (index >= ChunkCount()) {
        Abandon(index, first + count - index, generation);  // the file ended early
        break;
      }
      Store(index, ReadChunk(index), generation);
    }
  } catch (const std::exception& error) {
    Fail(error.what(), generation);
  }
  // Only a streamed clip reads again soon; a clip decoded whole lets go of its file.
  std::lock_guard lock(_mutex);
  if (!_streamed || _generation != generation || _state == AudioDataLoadState::Failed) _reader.reset();
}

// Runs with _readerMutex held, which guards _reader.
std::shared_ptr<AudioChunk> ClipData::ReadChunk(std::int64_t index) {
  if (!_reader) {
    _reader = _open ? _open() : std::make_unique<SoundFile>(_path);
    // Slots, chunk sizes and playback speed all rest on the format given at construction, so a
    // file with another format cannot be used.
    if (_reader->channels() != _channels || _reader->rate() != _rate)
      throw std::runtime_error("AudioClip : Cannot decode \"" + _path.string() + "\": the file changed since it was opened");
  }
  const std::int64_t start = index * kChunkFrames;
  const std::int64_t wanted = std::min(kChunkFrames, frames() - start);
  auto chunk = std::make_shared<AudioChunk>();
  chunk->samples.resize(static_cast<std::size_t>(wanted * _channels));
  _reader->Seek(start);
  chunk->frames = _reader->Read(chunk->samples.data(), wanted);
  chunk->samples.resize(static_cast<std::size_t>(chunk->frames * _channels));
  // A file shorter than its header says (cut off, or an estimated MP3 length)
  // ends where its data ends; the end moves before the chunk is seen.
  if (chunk->frames < wanted) _frames.store(start + chunk->frames, std::memory_order_release);
  return chunk;
}

void ClipData::Store(std::int64_t index, std::shared_ptr<const AudioChunk> chunk, std::uint64_t generation) {
  {
    std::lock_guard lock(_mutex);
    if (_generation != generation) return;
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    slot.chunk = std::move(chunk);
    slot.pending = false;
    slot.lastUse = ++_useClock;
    if (_streamed) EvictBeyondStreamWindow(index);
    SettleState();
  }
  _changed.notify_all();
}

// Voices hold the chunks they play, so dropping one here never pulls samples
// from under the mixer; it only bounds what the clip keeps.
void ClipData::EvictBeyondStreamWindow(std::int64_t kept) {
  // Drops the least recently used chunk until kStreamedChunksKept remain, passing over the one
  // just stored. A dropped chunk is decoded again when asked for.
  for (;;) {
    Slot* oldest = nullptr;
    std::size_t resident = 0;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
      Slot& slot = _slots[i];
      if (!slot.chunk) continue;
      ++resident;
      if (static_cast<std::int64_t>(i) != kept && (!oldest || slot.lastUse < oldest->lastUse)) oldest = &slot;
    }
    if (resident <= kStreamedChunksKept || !oldest) return;
    oldest->chunk.reset();
  }
}

void ClipData::Fail(const std::string& message, std::uint64_t generation) {
  {
    std::lock_guard lock(_mutex);
    if (_generation != generation) return;
    _state = AudioDataLoadState::Failed;
    _error = message;
    // Clearing the slots also clears their pending marks, which lets WaitChunk return.
    for (Slot& slot : _slots) slot = {};
  }
  _changed.notify_all();
}

void ClipData::Abandon(std::int64_t first, std::int64_t count, std::uint64_t generation) {
  {
    std::lock_guard lock(_mutex);
    if (_generation != generation) return;
    const auto end = std::min<std::int64_t>(first + count, static_cast<std::int64_t>(_slots.size()));
    // Chunks that are already decoded stay; only the wait for the others ends.
    for (std::int64_t i = first; i < end; ++i) _slots[static_cast<std::size_t>(i)].pending = false;
    SettleState();
  }
  _changed.notify_all();
}

}  // namespace engine
