// The browser build has no threads: a chunk asked for is decoded at once, on
// the main thread, which in the browser also runs the audio callback.
#include "engine/audio/AudioDecoder.h"

#include "engine/audio/ClipData.h"

namespace engine {

AudioDecoder::AudioDecoder() = default;

AudioDecoder::~AudioDecoder() = default;

void AudioDecoder::Request(std::shared_ptr<ClipData> data, std::int64_t firstChunk, std::int64_t count,
                           std::uint64_t generation) {
  data->Decode(firstChunk, count, generation);
}

}  // namespace engine
