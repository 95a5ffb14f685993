#pragma once

#include <cstdint>
#include <vector>

namespace jt6test {

// A complete PCM WAVE file of 16-bit samples (interleaved when channels > 1),
// as the bytes a clip resource holds.
std::vector<unsigned char> waveBytes(const std::vector<int16_t>& samples, uint32_t rate = 48000, uint16_t channels = 1);

// A sine tone at `amplitude` (full scale 1.0), 48 kHz mono.
std::vector<int16_t> sineTone(double hz, double seconds, double amplitude);

// A linear sweep from `fromHz` to `toHz` at `amplitude`, 48 kHz mono. Its
// autocorrelation has a single sharp peak, so it can be found again in a
// recording by correlation.
std::vector<int16_t> chirp(double fromHz, double toHz, double seconds, double amplitude);

} // namespace jt6test
