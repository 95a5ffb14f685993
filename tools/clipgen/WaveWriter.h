#pragma once

// The RIFF WAVE form of a clip: PCM, one channel, 48000 samples per second,
// 16 bits per sample, a 44-byte header in front of the samples.

#include "tools/clipgen/Dsp.h"

#include <string>
#include <vector>

namespace clipgen {

constexpr std::size_t kWaveHeaderBytes = 44;

// The complete file image of `s`; samples are clamped to -1..1 and rounded.
std::vector<unsigned char> encodeWave(const Signal& s);

// Writes `bytes` to `path` through a temporary file renamed into place, so a
// failed run never leaves a truncated clip behind. Returns false on failure.
bool writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace clipgen
