#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jt6test {

// A run of sound in a recording: samples above a threshold with no gap longer
// than the one allowed, [onset, offset).
struct Burst {
    std::size_t onset = 0;
    std::size_t offset = 0;
    std::size_t length() const { return offset - onset; }
};

std::vector<Burst> bursts(const std::vector<int16_t>& samples, double threshold, std::size_t maxGap = 480);

// The normalised correlation of `clip` with `recording` at the best lag within
// [fromLag, toLag]; `bestLag` receives that lag.
double bestCorrelation(const std::vector<int16_t>& recording, const std::vector<int16_t>& clip, std::size_t fromLag,
                       std::size_t toLag, std::size_t& bestLag);

// Frequency of a steady tone from its zero crossings, in Hz at 48 kHz.
double toneFrequency(const std::vector<int16_t>& samples, std::size_t from, std::size_t count);

} // namespace jt6test
