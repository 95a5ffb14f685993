#pragma once

#include <cstdint>
#include <span>

namespace libQVAudio {

// Applies `gain` to `in` and writes the result to `out` (same length) with no
// sample above `ceiling` (full scale 1.0) in magnitude. Where a peak would
// pass it the gain is lowered smoothly: it falls over the `attack` frames
// before the peak (a look-ahead, so the peak itself is never clipped) and
// recovers with the `release` time constant in frames afterwards.
void LimitPeaks(std::span<const float> in, float gain, float ceiling, uint32_t attack, uint32_t release,
                std::span<float> out);

} // namespace libQVAudio
