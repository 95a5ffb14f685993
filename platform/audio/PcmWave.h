#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace libQVAudio {

// The size of the header PcmWaveFile writes: RIFF, "fmt " and "data" chunk heads.
inline constexpr std::size_t kPcmWaveHeaderBytes = 44;

// A 16-bit PCM WAVE file of `channels` interleaved channels: a 44-byte header
// whose sizes describe exactly `samples`, then the samples (little-endian).
std::vector<std::uint8_t> PcmWaveFile(std::span<const std::int16_t> samples, uint32_t rate, uint16_t channels);

// Where the samples of a 16-bit PCM WAVE file lie in its bytes.
struct PcmWaveLayout {
    uint32_t rate = 0;
    uint16_t channels = 0;
    std::size_t dataOffset = 0; // first sample byte
    std::size_t frames = 0;     // whole frames in the "data" chunk
};

// Reads the header of a 16-bit PCM WAVE file (plain or extensible format tag):
// RIFF and WAVE marks, a "fmt " chunk, and a "data" chunk that lies within the
// bytes. nullopt with the reason otherwise.
[[nodiscard]] std::optional<PcmWaveLayout> ReadPcmWaveLayout(std::span<const std::uint8_t> wave, std::string& reason);

} // namespace libQVAudio
