#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace libQVAudio {

// Converts one channel of float samples to another rate piece by piece with
// libsoxr (high quality; loaded on first use), so that a long file never has
// to sit in memory at its own rate. Feed the input in blocks, then Finish.
class StreamResampler {
public:
    StreamResampler();
    ~StreamResampler();
    StreamResampler(const StreamResampler&) = delete;
    StreamResampler& operator=(const StreamResampler&) = delete;

    // Prepares a conversion from `fromRate` to `toRate`; false with the reason
    // when libsoxr cannot be loaded or refuses the rates.
    [[nodiscard]] bool Start(uint32_t fromRate, uint32_t toRate, std::string& reason);

    // Converts `in` and appends what the converter releases to `out`.
    [[nodiscard]] bool Feed(std::span<const float> in, std::vector<float>& out, std::string& reason);

    // Releases the samples still held in the converter's filter into `out`.
    [[nodiscard]] bool Finish(std::vector<float>& out, std::string& reason);

private:
    [[nodiscard]] bool Process(const float* in, std::size_t frames, std::vector<float>& out, std::string& reason);

    struct State; // libsoxr's entries and the converter
    std::unique_ptr<State> state_;
};

} // namespace libQVAudio
