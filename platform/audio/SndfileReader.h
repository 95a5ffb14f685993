#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace libQVAudio {

// A WAVE file in an encoding the player does not read itself (mu-law, A-law,
// ADPCM, ...), decoded by libsndfile, which is loaded on the first such clip.
// `maxFrames` bounds the frames accepted at the file's own rate. Fills
// interleaved float samples and the format; false with the reason.
[[nodiscard]] bool ReadWithSndfile(const unsigned char* bytes, std::size_t size, uint64_t maxFrames,
                                   std::vector<float>& samples, uint32_t& rate, uint16_t& channels,
                                   std::string& reason);

} // namespace libQVAudio
