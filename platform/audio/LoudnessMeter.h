#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace libQVAudio {

// The level of a mono signal as ITU-R BS.1770 measures it.
struct LoudnessLevel {
    double lufs = 0;         // integrated loudness; -infinity when every block is below the -70 LUFS gate
    double truePeakDbfs = 0; // peak of the 4x oversampled signal; -infinity for silence, NaN when not measured
};

// Whether MeasureLoudness also finds the true peak, which costs more than the loudness.
enum class TruePeak { Skip, Measure };

// Measures `samples` (mono, full scale 1.0) at `rate` with libebur128, which
// is loaded on first use: K-weighted, 400 ms blocks, gated at -70 LUFS and at
// 10 LU below the mean of the blocks that passed. False with the reason.
[[nodiscard]] bool MeasureLoudness(std::span<const float> samples, uint32_t rate, TruePeak peak, LoudnessLevel& level,
                                   std::string& reason);

} // namespace libQVAudio
