#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace libQVAudio {

// Converts interleaved float samples of `channels` from `fromRate` to `toRate`
// with libsoxr (high quality; loaded on the first clip that needs it). The
// result holds round(frames * toRate / fromRate) frames. False with the reason.
[[nodiscard]] bool Resample(const std::vector<float>& in, uint16_t channels, uint32_t fromRate, uint32_t toRate,
                            std::vector<float>& out, std::string& reason);

} // namespace libQVAudio
