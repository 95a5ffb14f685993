/*
 * Measures recorded 16-bit samples for the audio tests: where sound occurs, where a known clip
 * fits best and how high a tone is.
 */
#include "tests/platform/audio/Recording.h"

#include <cmath>
#include <cstdlib>

namespace jt6test {

std::vector<Burst> bursts(const std::vector<int16_t>& samples, double threshold, std::size_t maxGap)
{
    const int limit = static_cast<int>(threshold * 32768.0);
    std::vector<Burst> out;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(static_cast<int>(samples[i])) <= limit)
            continue;
        // `offset` is one past the last loud sample, so the difference counts the quiet samples
        // between: with `maxGap` 480, 480 join and 481 split.
        if (!out.empty() && i - out.back().offset <= maxGap)
            out.back().offset = i + 1;
        else
            out.push_back({i, i + 1});
    }
    return out;
}

double bestCorrelation(const std::vector<int16_t>& recording, const std::vector<int16_t>& clip, std::size_t fromLag,
                       std::size_t toLag, std::size_t& bestLag)
{
    double clipEnergy = 0.0;
    for (int16_t s : clip)
        clipEnergy += double(s) * s;
    double best = 0.0;
    bestLag = fromLag;
    // Both ends are tried, but only while the whole clip fits; if none does, the result is 0 at
    // `fromLag`.
    for (std::size_t lag = fromLag; lag <= toLag && lag + clip.size() <= recording.size(); ++lag) {
        double dot = 0.0;
        double energy = 0.0;
        for (std::size_t i = 0; i < clip.size(); ++i) {
            const double r = recording[lag + i];
            dot += r * clip[i];
            energy += r * r;
        }
        // A silent stretch scores 0 instead of dividing by zero.
        const double c = energy > 0.0 ? dot / std::sqrt(energy * clipEnergy) : 0.0;
        if (c > best) {
            best = c;
            bestLag = lag;
        }
    }
    return best;
}

double toneFrequency(const std::vector<int16_t>& samples, std::size_t from, std::size_t count)
{
    int crossings = 0;
    for (std::size_t i = from + 1; i < from + count && i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    // A cycle crosses zero twice: 60 crossings in 4800 samples (0.1 s) give 300 Hz.
    return crossings / 2.0 / (double(count) / 48000.0);
}

} // namespace jt6test
