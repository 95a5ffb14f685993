/*
 * Finds a played clip in a recording and measures how well it fits. MatchClip takes the first loud
 * sample on each side as a rough alignment, tries offsets around it with Compare, and keeps the
 * sums of the best one. The correlation tells whether the shape agrees, the level whether the
 * loudness does.
 */
#include "tests/support/ClipMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace jt6test {

std::vector<int16_t> WaveSamples(std::span<const unsigned char> wave)
{
    std::vector<int16_t> samples;
    // Chunks start after the 12-byte RIFF header, each with a 4-byte name and a 4-byte size.
    std::size_t at = 12;
    while (at + 8 <= wave.size()) {
        uint32_t size = 0;
        std::memcpy(&size, wave.data() + at + 4, 4);
        if (std::memcmp(wave.data() + at, "data", 4) == 0) {
            // A size beyond the buffer is cut to the bytes really there.
            const std::size_t count = std::min<std::size_t>(size, wave.size() - at - 8) / 2;
            samples.resize(count);
            std::memcpy(samples.data(), wave.data() + at + 8, count * 2);
            break;
        }
        // Chunks are padded to even length: a size of 5 advances 14 bytes.
        at += 8 + std::size_t(size) + (size & 1);
    }
    return samples;
}

// Maps 0 to 0, 50 to about 0.24 and 100 to 1.
double VolumeGain(int volume) { return (std::pow(10.0, volume / 100.0) - 1.0) / 9.0; }

namespace {

struct Sums {
    double recorded = 0, expected = 0, cross = 0;
};

Sums Compare(const std::vector<int16_t>& rec, std::size_t fromRec, const std::vector<int16_t>& clip,
             std::size_t fromClip, double gain, std::size_t count)
{
    Sums s;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = rec[fromRec + i], y = clip[fromClip + i] * gain;
        s.cross += x * y, s.recorded += x * x, s.expected += y * y;
    }
    return s;
}

std::size_t FirstAbove(const std::vector<int16_t>& samples, std::size_t from, double limit)
{
    const auto it = std::find_if(samples.begin() + std::ptrdiff_t(std::min(from, samples.size())), samples.end(),
                                 [limit](int16_t s) { return std::abs(double(s)) > limit; });
    return std::size_t(it - samples.begin());
}

} // namespace

ClipMatch MatchClip(const std::vector<int16_t>& recording, const std::vector<int16_t>& clip, double gain,
                    std::size_t from, std::size_t span)
{
    ClipMatch match;
    int peak = 0;
    for (const int16_t s : clip)
        peak = std::max(peak, std::abs(int(s)));
    const double threshold = 0.3 * peak * gain;
    // The clip is unscaled, so the gain is divided out: with peak 20000 and gain 0.5 the limits
    // are 6000 here and 1500 in the recording.
    const std::size_t clipOnset = FirstAbove(clip, 0, threshold / gain);
    const std::size_t recOnset = FirstAbove(recording, from, threshold * 0.5);
    if (clipOnset >= clip.size() || recOnset >= recording.size())
        return match;
    match.found = true;
    match.clipAt = clipOnset;
    span = std::min(span, clip.size() - clipOnset);
    // A coarse search over 50 ms either side (the onsets of a slow rise
    // cross their thresholds apart), then sample by sample around the best.
    constexpr std::size_t kSearch = 2400, kStep = 4;
    // Keeps the furthest offset tried, plus the span, inside the recording. A shorter one returns
    // with found set but correlation 0.
    if (recording.size() < recOnset + span + kSearch + kStep)
        return match;
    Sums best;
    double bestCorrelation = -1;
    const auto consider = [&](std::size_t at) {
        const Sums s = Compare(recording, at, clip, clipOnset, gain, span);
        const double c = s.recorded > 0 && s.expected > 0 ? s.cross / std::sqrt(s.recorded * s.expected) : 0.0;
        if (c > bestCorrelation)
            bestCorrelation = c, best = s, match.at = at;
    };
    for (std::size_t at = recOnset > from + kSearch ? recOnset - kSearch : from; at <= recOnset + kSearch; at += kStep)
        consider(at);
    const std::size_t coarse = match.at;
    // One coarse step either way covers the offsets skipped above.
    for (std::size_t at = coarse > from + kStep ? coarse - kStep : from; at <= coarse + kStep; ++at)
        consider(at);
    match.correlation = bestCorrelation;
    match.level = best.expected > 0 ? std::sqrt(best.recorded / best.expected) : 0.0;
    return match;
}

} // namespace jt6test
