#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace libQVAudio {

// A clip decoded into interleaved float samples, full scale +-1.0.
struct DecodedClip {
    std::vector<float> samples; // frames * channels values
    uint32_t sampleRate = 0;
    uint16_t channels = 0;
    uint32_t frames = 0;
};

// Decodes `size` bytes at `data` that must form one complete RIFF WAVE file:
// the RIFF header, a "fmt " chunk and a "data" chunk, every chunk within the
// bytes and within the size the RIFF header declares, at least one frame.
// Decoding reads the bytes in place. On refusal returns false, leaves `clip`
// as it was and says why in `reason`.
bool DecodeWave(const void* data, std::size_t size, DecodedClip& clip, std::string& reason);

} // namespace libQVAudio
