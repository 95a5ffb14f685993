#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace jt6test {

// The 16-bit samples of a RIFF WAVE clip's "data" chunk (empty when there is none).
std::vector<int16_t> WaveSamples(std::span<const unsigned char> wave);

// The board's volume curve: the gain of volume 0..100.
double VolumeGain(int volume);

// Where a clip was found in a recording.
struct ClipMatch {
    bool found = false;     // something loud enough was recorded
    std::size_t at = 0;     // recording index of the clip's onset
    std::size_t clipAt = 0; // clip index of its onset
    double correlation = 0; // normalised correlation over the compared span
    double level = 0;       // recorded level relative to the clip times `gain`
};

// Looks for `clip`, played at `gain`, in `recording` from index `from` on: both
// are lined up near their first loud sample (30 % of the clip's scaled peak,
// half that in the recording) at the best correlation within 50 ms, and
// compared over up to `span` samples. The recording must hold the span and
// 50 ms more after its onset.
ClipMatch MatchClip(const std::vector<int16_t>& recording, const std::vector<int16_t>& clip, double gain,
                    std::size_t from = 0, std::size_t span = 48000);

} // namespace jt6test
