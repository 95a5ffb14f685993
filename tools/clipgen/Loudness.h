#pragma once

// Level measurements of a clip: sample peak, DC offset and integrated
// loudness. The generator masters every clip with them, and the tests check
// the embedded clips with the same yardstick.

#include <span>

namespace clipgen {

// Largest absolute sample in dB relative to full scale (-infinity for silence).
double peakDbfs(std::span<const float> samples);

// Mean of the samples, in full-scale units.
double dcOffset(std::span<const float> samples);

// Integrated loudness in LUFS of a 48 kHz mono signal: K-weighted mean square
// over 400 ms blocks with 75 % overlap, gated at -70 LUFS and then at 10 LU
// below the mean of the blocks that passed. Quiet pauses therefore do not pull
// the figure down. A signal shorter than one block is measured as one block.
double integratedLoudness(std::span<const float> samples);

} // namespace clipgen
